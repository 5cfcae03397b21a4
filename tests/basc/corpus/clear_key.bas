1 ' pcbasic
10 ' KEY OFF hides the soft keys' line (this screen has none); CLEAR resets the variables.
20 KEY OFF: CLEAR 1000
30 A = 5: B$ = "text": DIM C(3): C(2) = 9
40 PRINT A; B$; C(2)
50 CLEAR
60 PRINT A; "["; B$; "]"
70 DIM C(5): PRINT "dimensioned again"
80 KEY ON
