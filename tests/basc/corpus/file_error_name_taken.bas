' error: file_already_exists
OPEN "A.TXT" FOR OUTPUT AS #1: CLOSE
OPEN "B.TXT" FOR OUTPUT AS #1: CLOSE
NAME "A.TXT" AS "B.TXT"
PRINT "continued"
