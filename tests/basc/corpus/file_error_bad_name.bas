' error: bad_file_name
OPEN "" FOR INPUT AS #1
PRINT "continued"
