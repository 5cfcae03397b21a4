' error: integer_overflow_in_next
FOR I% = 32760 TO 32767: NEXT I%: PRINT I%
PRINT "continued"
