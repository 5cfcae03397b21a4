1 ' pcbasic
10 ' SWAP of numbers, strings and array elements; the MID$ statement.
20 A = 1: B = 2: SWAP A, B: PRINT A; B
30 A$ = "left": B$ = "right": SWAP A$, B$: PRINT A$; " "; B$
40 DIM C%(3): C%(1) = 10: C%(3) = 30: SWAP C%(1), C%(3): PRINT C%(1); C%(3)
50 S$ = "hello world": MID$(S$, 7, 5) = "WORLD": PRINT S$
60 MID$(S$, 1) = "JE": PRINT S$
70 MID$(S$, 10) = "longer than it": PRINT S$
80 MID$(S$, 3, 1) = "xyz": PRINT S$
