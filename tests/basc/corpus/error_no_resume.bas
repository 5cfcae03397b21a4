' error: no_resume
' A handler that reaches the end of the program without RESUME is error 19 there.
ON ERROR GOTO Handler
PRINT "before": ERROR 13
PRINT "not printed"
END
Handler:
PRINT "in the handler with"; ERR
