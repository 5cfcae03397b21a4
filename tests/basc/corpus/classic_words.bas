1 ' pcbasic
10 REM Guess the hidden word a letter at a time (the words come from DATA).
20 READ W$
30 IF W$ = "*" THEN PRINT "NO MORE WORDS": END
40 G$ = STRING$(LEN(W$), "-"): M = 0
50 PRINT G$; "  MISSES:"; M
60 INPUT "LETTER"; L$
70 L$ = LEFT$(L$, 1): F = 0
80 FOR I = 1 TO LEN(W$)
90 IF MID$(W$, I, 1) = L$ THEN MID$(G$, I, 1) = L$: F = 1
100 NEXT I
110 IF F = 0 THEN M = M + 1
120 IF G$ = W$ THEN PRINT "YOU GOT "; W$; " WITH"; M; "MISSES": GOTO 20
130 IF M = 5 THEN PRINT "THE WORD WAS "; W$: GOTO 20
140 GOTO 50
150 DATA BASIC, LOOP, *
