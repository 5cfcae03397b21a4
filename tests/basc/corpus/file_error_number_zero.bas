' error: file_number_zero
OPEN "A.TXT" FOR OUTPUT AS #0
PRINT "continued"
