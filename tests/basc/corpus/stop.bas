' STOP ends the program as END does.
PRINT "stopping"
STOP
PRINT "never"
