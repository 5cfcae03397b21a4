' error: illegal function call
' A number field of more than 24 digits is error 5 where an item meets it.
PRINT USING "########################"; 1
PRINT USING "#############.############"; 1
PRINT "not reached"
