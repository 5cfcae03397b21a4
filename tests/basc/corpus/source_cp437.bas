A$ = "‚ ” ok"
FOR I = 1 TO LEN(A$): PRINT ASC(MID$(A$, I, 1));: NEXT
