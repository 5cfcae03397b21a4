' error: illegal_function_call
PRINT CHR$(256)
PRINT "continued"
