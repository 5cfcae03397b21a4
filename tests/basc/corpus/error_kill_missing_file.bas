' error: kill_missing_file
KILL "no-such-file.txt"
PRINT "continued"
