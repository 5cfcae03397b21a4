' error: file_opened_twice_for_output
OPEN "A.TXT" FOR OUTPUT AS #1
PRINT #1, "kept"
OPEN "A.TXT" FOR OUTPUT AS #2
PRINT "continued"
