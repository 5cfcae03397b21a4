' error: return_without_gosub
PRINT "a": RETURN
PRINT "continued"
