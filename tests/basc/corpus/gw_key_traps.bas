1 ' dialect: gw
10 ' ON KEY in the old dialect: F1, a key the program defines (A with no shift key) whose
20 ' presses never reach INKEY$, and a soft key typing a number into INPUT. The fourteen
30 ' digits read first make the other keys come after the traps are on.
40 KEY 15, CHR$(0) + CHR$(&H1E)
50 ON KEY(1) GOSUB 200: ON KEY(15) GOSUB 300
60 KEY(1) ON: KEY(15) ON
70 KEY 3, "42"
80 PRINT "read "; INPUT$(14)
90 K$ = INKEY$: IF K$ = "" THEN 90
100 IF K$ <> "." THEN PRINT "key "; K$: GOTO 90
110 PRINT "F1"; F; "A"; A
120 INPUT "number"; N
130 PRINT N * 2
140 END
200 F = F + 1: RETURN
300 A = A + 1: RETURN
