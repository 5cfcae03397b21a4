' SYSTEM ends at once, without END's prompt.
PRINT "before SYSTEM"
SYSTEM
PRINT "never"
