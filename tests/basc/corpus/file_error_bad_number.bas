' error: file_bad_number
PRINT "a"
PRINT #3, "x"
PRINT "continued"
