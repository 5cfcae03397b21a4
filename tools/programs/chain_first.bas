' Shows a line in its window and, at the first key, CHAINs to chain_second with a COMMON
' value: the window tests check that the new program's window carries the screen on.
COMMON word$
word$ = "handed over"
COLOR 14, 1
CLS
PRINT "FIRST WINDOW"
DO: LOOP WHILE INKEY$ = ""
CHAIN "chain_second"
