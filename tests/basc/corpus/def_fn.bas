1 ' pcbasic
2 ' dialect: gw
10 ' DEF FN: one-line functions of numbers and strings, their parameters shadowing
20 ' variables of the same name, and using the program's variables.
30 DEF FNSQ(X) = X * X
40 DEF FNHYP(A, B) = SQR(FNSQ(A) + FNSQ(B))
50 DEF FNTWICE$(S$) = S$ + S$
60 DEF FNFIRST$(S$) = LEFT$(S$, 1) + "." + S$
70 DEF FNSCALE(V) = V * K
80 X = 100: K = 3
90 PRINT FNSQ(5); FNHYP(3, 4); X
100 PRINT FNTWICE$("ab"); " "; FNFIRST$("word"); " "; FNFIRST$("x" + "yz")
110 PRINT FNSCALE(2): K = 10: PRINT FNSCALE(2)
120 DEF FNR%(Y) = Y
130 PRINT FNR%(2.5); FNR%(3.5)
