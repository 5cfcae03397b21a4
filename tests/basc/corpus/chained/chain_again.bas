COMMON n
PRINT "RUN started me; n ="; n
