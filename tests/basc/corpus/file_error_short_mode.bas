' error: bad_file_mode_letter
OPEN "X", #1, "A.TXT"
PRINT "continued"
