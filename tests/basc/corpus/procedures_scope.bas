' Where variables live: locals made anew per call, STATIC ones kept, SHARED and DIM SHARED
' seen by the procedures, module variables of the same name left alone.
DECLARE SUB Counts ()
DECLARE SUB Keeper () 
DIM SHARED visits AS INTEGER, log$
total = 100
count = 50
FOR i = 1 TO 3
  Counts
  Keeper
NEXT
PRINT "MODULE TOTAL"; total; "COUNT"; count
PRINT "VISITS"; visits; "LOG "; log$
PRINT "SEEN"; Seen; total
Tally 4
Tally 2

SUB Counts
  ' A local: zero at every call, whatever the module's count is.
  count = count + 1
  STATIC kept, name$
  kept = kept + 1
  name$ = name$ + "k"
  visits = visits + 1
  log$ = log$ + "c"
  PRINT "COUNTS: LOCAL"; count; "STATIC"; kept; name$
END SUB

SUB Keeper STATIC
  times = times + 1
  DIM letters$(3)
  letters$(times) = CHR$(64 + times)
  PRINT "KEEPER:"; times; letters$(1); letters$(2); letters$(3)
  visits = visits + 1
  log$ = log$ + "k"
END SUB

FUNCTION Seen
  SHARED total
  total = total + 1
  Seen = total
END FUNCTION

SUB Tally (n)
  DIM marks(1 TO n)
  FOR i = 1 TO n
    marks(i) = marks(i) + i
    sum = sum + marks(i)
  NEXT
  PRINT "TALLY"; n; "SUM"; sum; "LOCAL I"; i
END SUB
