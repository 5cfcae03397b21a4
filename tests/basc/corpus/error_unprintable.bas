' error: unprintable
' ERROR with a number that has no message raises it as "Unprintable error".
PRINT "before"
ERROR 250
PRINT "not printed"
