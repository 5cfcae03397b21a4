' A handler that ends the program while the error it serves happened two calls deep:
' END closes the program as usual.
DECLARE SUB Outer ()
DECLARE SUB Inner ()
ON ERROR GOTO Handler
Outer
PRINT "not printed"
Handler:
PRINT "ending from the handler;"; ERR; ERL
END

SUB Inner ()
  DIM a(3)
  PRINT "inner"
500 a(4) = 1
END SUB

SUB Outer ()
  PRINT "outer"
  Inner
END SUB
