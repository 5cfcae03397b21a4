' RESUME to a line of the module for an error raised inside procedures leaves their frames
' (their local strings and arrays given back) and goes on there: from a SUB, from nested
' calls, from a FUNCTION called in a PRINT list among string temporaries, in a WHILE
' condition, in an IF condition and in a FOR limit; ON ERROR GOTO run inside a SUB names
' a handler of the module's.
DECLARE SUB Outer (n%)
DECLARE SUB Inner (n%)
DECLARE FUNCTION Word$ (n%)
DECLARE FUNCTION Check% (n%)
DECLARE SUB Switch ()
ON ERROR GOTO Trap
PRINT "sub:"
Outer 5: PRINT "not printed"
Back1:
PRINT "at back 1"
PRINT "function in print: "; "<" + Word$(1) + ">"; "<" + Word$(-1) + ">"; "not printed"
Back2:
PRINT "at back 2"
I% = 0
WHILE Check%(I%) < 10: I% = I% + 1: WEND
PRINT "not printed"
Back3:
PRINT "at back 3 with"; I%
IF Check%(7) THEN PRINT "not printed" ELSE PRINT "not printed"
Back4:
PRINT "at back 4"
FOR J% = 1 TO Check%(3): PRINT "not printed": NEXT
Back5:
PRINT "at back 5"
Switch
ERROR 6
PRINT "at the end"
SYSTEM

Trap:
PRINT " trap"; ERR; ERL; "in"; Where
Where = Where + 1
IF Where = 1 THEN RESUME Back1
IF Where = 2 THEN RESUME Back2
IF Where = 3 THEN RESUME Back3
IF Where = 4 THEN RESUME Back4
IF Where = 5 THEN RESUME Back5
PRINT " never reached"
SYSTEM

Other:
PRINT " other handler"; ERR
RESUME NEXT

FUNCTION Check% (n%)
  DIM scratch$(3)
  scratch$(1) = "kept while the function runs"
  IF n% = 3 THEN ERROR 13
  IF n% = 7 THEN Check% = SQR(-1)
  Check% = n%
END FUNCTION

SUB Inner (n%)
  DIM a(2), t$
  t$ = STRING$(50, "x") + Word$(2)
  a(n%) = 1
  PRINT " inner goes on"
END SUB

SUB Outer (n%)
  DIM names$(4)
  names$(1) = "a local string"
  PRINT " outer"; n%
  Inner n%
  PRINT " outer goes on"
END SUB

SUB Switch ()
  ON ERROR GOTO Other
END SUB

FUNCTION Word$ (n%)
  w$ = STRING$(n% + 2, "w")
  Word$ = w$ + STR$(SQR(n%))
END FUNCTION
