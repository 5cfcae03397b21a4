' RUN starts the program again with no error handler on and none running: ERR is 0 and
' the next error goes to the dialog.
IF ENVIRON$("PASS") = "2" THEN GOTO second
ENVIRON "PASS=2"
ON ERROR GOTO handler
ERROR 5
handler:
PRINT "handler caught"; ERR
RUN
second:
PRINT "second pass, ERR ="; ERR
ERROR 6
PRINT "not reached"
