' error: path_not_found
OPEN "NOFOLDER/A.TXT" FOR OUTPUT AS #1
PRINT "continued"
