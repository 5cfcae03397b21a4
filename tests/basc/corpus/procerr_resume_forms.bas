' RESUME in its forms for errors raised inside SUB, FUNCTION and DEF FN procedures while
' the module's handler is on: RESUME runs the procedure's failing statement again, RESUME
' NEXT goes on inside the procedure after it (in a FUNCTION called in the middle of an
' expression too, which then returns what it holds), through nested calls and recursion
' whose frames are all still there afterwards; ERR and ERL as the handler sees them (ERL
' counts the line numbers of the procedure's own text).
DECLARE SUB Fail (kind%)
DECLARE FUNCTION Half! (x!)
DECLARE SUB Outer (n%)
DECLARE SUB Inner (n%)
DECLARE SUB Down (n%)
DECLARE FUNCTION Depth% (n%)
DIM SHARED Mend AS INTEGER, Cells(3)
DEF FNRoot (v)
  FNRoot = -1
  FNRoot = SQR(v)
END DEF
ON ERROR GOTO Trap
Mode = 1
PRINT "sub:"
CALL Fail(5): PRINT "after the sub"
Mode = 2
CALL Fail(9): PRINT "after the retried sub"
Mode = 1: Mend = 0
PRINT "function:"
Y = 10 + Half(-1): PRINT "10 plus half of -1 gives"; Y
PRINT "half of 6 is"; Half(6)
Mode = 2: Mend = 0
Y = 10 + Half(-1): PRINT "retried: 10 plus half of -1 gives"; Y
Mode = 1: Mend = 0
PRINT "def fn:"; FNRoot(9); FNRoot(-4)
PRINT "nested:"
Outer 3: PRINT "after the nested calls"
PRINT "recursion:"
Down 3: PRINT "after the recursion"
PRINT "recursive function:"; Depth%(4)
IF Depth%(2) = 2 THEN PRINT "in a condition: right" ELSE PRINT "in a condition: wrong"
PRINT "ERR after RESUME NEXT is"; ERR
SYSTEM

Trap:
PRINT " trap"; ERR; ERL
IF Mode = 1 THEN RESUME NEXT
Mend = 1: RESUME

SUB Down (n%)
  IF n% = 0 THEN ERROR 6
  IF n% > 0 THEN Down n% - 1
  PRINT " up from"; n%
END SUB

FUNCTION Depth% (n%)
  IF n% = 0 THEN Depth% = LOG(n%): EXIT FUNCTION
  Depth% = 1 + Depth%(n% - 1)
END FUNCTION

SUB Fail (kind%)
  PRINT " in fail"
200 IF Mend = 0 AND kind% = 5 THEN ERROR kind%
210 Cells(kind% * (1 - Mend)) = 1
  PRINT " fail goes on"
END SUB

FUNCTION Half! (x!)
  Half = 99
300 Half = SQR(x! * (1 - 2 * Mend)) / 2
  PRINT " half goes on"
END FUNCTION

SUB Inner (n%)
  DIM a(2), t$
  t$ = STRING$(50, "x")
  a(n%) = 1
  PRINT " inner goes on"; LEN(t$)
END SUB

SUB Outer (n%)
  PRINT " outer"; n%
  Inner n%
  PRINT " outer goes on"; n%
END SUB
