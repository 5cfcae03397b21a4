' error: illegal function call
' A format without any field cannot place an item: error 5 before anything is printed.
PRINT "before"
PRINT USING "no fields here_#"; 1
PRINT "not reached"
