' error: division_by_zero
PRINT "a": PRINT 1 / 0: PRINT "b"
PRINT "continued"
