' Whole arrays passed by reference, sorted and summed by procedures.
DECLARE SUB SortDown (items() AS INTEGER, count%)
DECLARE FUNCTION Total& (items() AS INTEGER, count%)
DECLARE SUB Fill (grid!(), n%)
DECLARE SUB Join (words$(), count%, result$)
DIM values%(1 TO 6), grid!(3, 3), words$(3)
FOR i% = 1 TO 6: READ values%(i%): NEXT
DATA 5, 3, 9, 1, 7, 2
SortDown values%(), 6
FOR i% = 1 TO 6: PRINT values%(i%); : NEXT: PRINT
PRINT "TOTAL"; Total&(values%(), 6)
Fill grid!(), 3
PRINT grid!(0, 0); grid!(1, 2); grid!(3, 3)
words$(0) = "one": words$(1) = "two": words$(2) = "three"
Join words$(), 3, sentence$
PRINT sentence$

SUB SortDown (items() AS INTEGER, count%)
  FOR i% = 1 TO count% - 1
    FOR j% = i% + 1 TO count%
      IF items(j%) > items(i%) THEN SWAP items(i%), items(j%)
    NEXT
  NEXT
END SUB

FUNCTION Total& (items() AS INTEGER, count%)
  FOR i% = 1 TO count%
    sum& = sum& + items(i%)
  NEXT
  Total& = sum&
END FUNCTION

SUB Fill (grid!(), n%)
  FOR r% = 0 TO n%
    FOR c% = 0 TO n%
      grid!(r%, c%) = r% * 10 + c%
    NEXT
  NEXT
END SUB

SUB Join (words$(), count%, result$)
  result$ = words$(0)
  FOR i% = 1 TO count% - 1
    result$ = result$ + " " + words$(i%)
  NEXT
END SUB
