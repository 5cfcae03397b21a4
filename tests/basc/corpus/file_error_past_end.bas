' error: input_past_end
OPEN "A.TXT" FOR OUTPUT AS #1
PRINT #1, "only"
CLOSE #1
OPEN "A.TXT" FOR INPUT AS #1
INPUT #1, a$
PRINT a$
INPUT #1, a$
PRINT "continued"
