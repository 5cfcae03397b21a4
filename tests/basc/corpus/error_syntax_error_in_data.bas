' error: syntax_error_in_data
READ A: DATA 1X2
PRINT "continued"
