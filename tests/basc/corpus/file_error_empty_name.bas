' error: empty_file_name
OPEN "" FOR INPUT AS #1
PRINT "continued"
