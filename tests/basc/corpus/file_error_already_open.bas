' error: file_already_open
OPEN "A.TXT" FOR OUTPUT AS #1
OPEN "B.TXT" FOR OUTPUT AS #1
PRINT "continued"
