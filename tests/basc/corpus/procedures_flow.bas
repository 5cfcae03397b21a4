' Leaving procedures: EXIT SUB from inside loops, GOSUB within a SUB, a SUB called from a
' FUNCTION, a FUNCTION whose value is never assigned (0 or ""), and END inside a SUB
' ending the whole program.
DECLARE SUB Search (target%)
DECLARE SUB Report ()
DECLARE SUB Finish ()
FOR t% = 2 TO 8 STEP 3
  Search t%
NEXT
Report
PRINT "TWICE"; Twice(21)
PRINT "UNSET"; Unset(1); "["; Blank$; "]"; Unset(9)
Finish
PRINT "NOT REACHED"

SUB Search (target%)
  FOR i% = 1 TO 10
    DO
      IF i% = target% THEN PRINT "FOUND"; i%: EXIT SUB
      EXIT DO
    LOOP
  NEXT
  PRINT "NOT FOUND"; target%
END SUB

SUB Report
  GOSUB Heading
  PRINT "BODY"
  GOSUB Heading
  EXIT SUB
Heading:
  PRINT "----"
  RETURN
END SUB

FUNCTION Twice (n)
  Report
  Twice = n * 2
END FUNCTION

FUNCTION Unset (n)
  IF n > 5 THEN Unset = n
END FUNCTION

FUNCTION Blank$
END FUNCTION

SUB Finish
  PRINT "FINISHING"
  END
END SUB
