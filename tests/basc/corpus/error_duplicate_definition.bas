' error: duplicate_definition
DIM A(5): DIM A(6)
PRINT "continued"
