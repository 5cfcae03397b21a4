' error: in_handler
' An error inside the handler is not handled: the dialog names it and its line.
ON ERROR GOTO Handler
PRINT "before": ERROR 5: PRINT "not printed"
END
Handler:
PRINT "in the handler with"; ERR
ERROR 6
PRINT "not printed either"
