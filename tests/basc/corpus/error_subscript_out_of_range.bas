' error: subscript_out_of_range
DIM A(5): A(6) = 1
PRINT "continued"
