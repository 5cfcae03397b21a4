' error: handler_off_in_sub
' ON ERROR GOTO 0 run inside a SUB turns the module's handler off for the whole program: the
' SUB's next error goes to the dialog with its line.
DECLARE SUB Careless ()
ON ERROR GOTO Handler
ERROR 5
PRINT "after the handled error"
Careless
PRINT "not printed"
END
Handler:
PRINT "handled"; ERR
RESUME NEXT

SUB Careless ()
  ON ERROR GOTO 0
  PRINT "handler off"
  ERROR 9
  PRINT "not printed either"
END SUB
