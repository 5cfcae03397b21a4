' The program chain_common starts: a COMMON list of the same types in the same order
' takes the values whatever their names.
DEFINT I-N
COMMON SHARED c, t&, r!, x#, w$, tb(), nm$(), g#()
COMMON /local/ notsent
DIM tb(1 TO 3)
PRINT "Second program, arguments: "; COMMAND$
PRINT "c ="; c; " t& ="; t&; " r! ="; r!; " x# ="; x#
PRINT "w$ = "; w$; ", notsent ="; notsent
PRINT "tb:"; tb(1); tb(2); tb(3); " bounds"; LBOUND(tb); UBOUND(tb)
PRINT "nm$: "; nm$(0); "/"; nm$(1); "/"; nm$(2)
PRINT "g#(1, 2) ="; g#(1, 2); " bounds"; UBOUND(g#, 1); UBOUND(g#, 2)
OPEN "left.txt" FOR INPUT AS #1
LINE INPUT #1, l$
PRINT "file: "; l$
CLOSE
KILL "left.txt"
INPUT "And now"; a$
PRINT "typed ahead: "; a$
