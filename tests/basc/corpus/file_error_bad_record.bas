' error: bad_record_number
OPEN "A.DAT" FOR RANDOM AS #1 LEN = 4
SEEK #1, 0
PRINT "continued"
