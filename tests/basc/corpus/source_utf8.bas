' Letters beyond ASCII in a UTF-8 source become code page 437: é is 130, ő has no code
' of its own and becomes ö (148), with a warning.
A$ = "é ő ☺"
FOR I = 1 TO LEN(A$): PRINT ASC(MID$(A$, I, 1));: NEXT
