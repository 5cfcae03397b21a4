COMMON a$, b$
PRINT "received"; LEN(a$)
