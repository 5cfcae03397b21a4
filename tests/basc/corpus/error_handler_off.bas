' error: handler_off
' ON ERROR GOTO 0 inside the handler reports the error it was serving as unhandled, with
' the line where that error happened.
ON ERROR GOTO Handler
PRINT "before"
A(11) = 1
PRINT "not printed"
END
Handler:
PRINT "in the handler with"; ERR
ON ERROR GOTO 0
PRINT "not printed either"
