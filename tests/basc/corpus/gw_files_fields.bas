10 ' pcbasic
20 ' dialect: gw
30 ' INPUT # fields as they come: blanks, quotes, commas, number fields, LF-only lines and
40 ' a Ctrl+Z that ends the file; then the same file line by line, and WRITE to the screen.
50 OPEN "I", #1, "FIELDS.TXT"
60 INPUT #1, A$, B$, C$
70 PRINT "["; A$; "]["; B$; "]["; C$; "]"
80 INPUT #1, X, Y, Z, W
90 PRINT X; Y; Z; W
100 INPUT #1, A$, B$, C$
110 PRINT "["; A$; "]["; B$; "]["; C$; "]"
120 INPUT #1, A$, N
130 PRINT "["; A$; "]"; N
140 PRINT "EOF"; EOF(1); "LOC"; LOC(1)
150 INPUT #1, N
160 PRINT N; EOF(1)
170 CLOSE #1
180 OPEN "I", #1, "FIELDS.TXT"
190 WHILE NOT EOF(1): LINE INPUT #1, L$: PRINT LEN(L$); L$: WEND
200 CLOSE
210 WRITE "a,b", 1, -2.5, 1E+20, ""
220 WRITE
230 OPEN "I", #2, "FIELDS.TXT": PRINT INPUT$(7, #2); "|": CLOSE 2
