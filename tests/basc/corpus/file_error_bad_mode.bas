' error: bad_file_mode
OPEN "A.TXT" FOR OUTPUT AS #1
INPUT #1, a$
PRINT "continued"
