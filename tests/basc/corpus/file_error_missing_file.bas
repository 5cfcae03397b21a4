' error: file_not_found
OPEN "MISSING.TXT" FOR INPUT AS #1
PRINT "continued"
