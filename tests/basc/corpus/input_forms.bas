1 ' pcbasic
10 ' INPUT with and without a prompt, into several variables, and LINE INPUT.
20 INPUT "Your name"; N$
30 INPUT "Age, no question mark: ", A
40 INPUT X, Y$, Z%
50 INPUT; "Stays on the line"; W
60 PRINT " <- here"
70 LINE INPUT "Line: "; L$
80 LINE INPUT M$
90 PRINT N$; A; X; Y$; Z%; W
100 PRINT L$
110 PRINT M$
120 INPUT "Quoted"; Q$: PRINT Q$
