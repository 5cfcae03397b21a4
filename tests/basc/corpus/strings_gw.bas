1 ' pcbasic
10 ' String functions GW-BASIC has too.
20 S$ = "Hello, World"
30 PRINT LEFT$(S$, 5); "|"; RIGHT$(S$, 5); "|"; MID$(S$, 8); "|"; MID$(S$, 8, 3); "|"
40 PRINT LEN(S$); LEN(""); ASC("A"); ASC(S$); CHR$(65); CHR$(97 + 1)
50 PRINT STR$(42); "|"; STR$(-3.5); "|"; VAL("12.5"); VAL("  -7 "); VAL("1E3"); VAL("abc"); VAL("3x")
60 PRINT INSTR(S$, "o"); INSTR(6, S$, "o"); INSTR(S$, "z"); INSTR(S$, ""); INSTR(20, S$, "o")
70 PRINT SPACE$(3); "|"; STRING$(4, "*"); STRING$(3, 65); STRING$(2, "xyz"); "|"
80 PRINT HEX$(255); " "; HEX$(-1); " "; OCT$(8); " "; HEX$(0); " "; OCT$(-1)
90 PRINT LEFT$(S$, 0); "|"; LEFT$(S$, 99); "|"; MID$(S$, 99); "|"; RIGHT$(S$, 0); "|"
100 A$ = "abc": B$ = A$: B$ = B$ + "def": PRINT A$; " "; B$
110 C$ = "": FOR I = 1 TO 26: C$ = C$ + CHR$(64 + I): NEXT: PRINT C$
120 PRINT "a" + STR$(1) + "b"; VAL(STR$(123))
