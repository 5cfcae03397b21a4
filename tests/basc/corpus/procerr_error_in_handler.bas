' error: in_handler_from_sub
' An error of a SUB goes to the module's handler; an error raised while the handler runs
' (here in a SUB the handler calls) is not handled: the dialog names it and its line.
DECLARE SUB Work ()
DECLARE SUB Report ()
ON ERROR GOTO Handler
PRINT "before"
Work
PRINT "not printed"
END
Handler:
PRINT "in the handler with"; ERR
Report
PRINT "not printed either"

SUB Report ()
  PRINT "reporting"
  ERROR 13
END SUB

SUB Work ()
  PRINT "working"
  A = LOG(-1)
END SUB
