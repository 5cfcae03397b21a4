' error: overflow
PRINT "before": X% = 32767: X% = X% + 1: PRINT "after"
PRINT "continued"
