' error: out_of_data
READ A, B: PRINT A: DATA 1
PRINT "continued"
