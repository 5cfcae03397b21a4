10 ' pcbasic
20 ' dialect: gw
30 OPEN "O", #1, "DATA.TXT"
40 PRINT #1, "Name", "Qty"; TAB(30); "Price"
50 FOR I = 1 TO 3
60 PRINT #1, "Item"; I, I * 7; -I / 4
70 WRITE #1, "It,em", I, I / 3, "end"
80 PRINT #1, USING "###.##  \   \ **$##.##"; I * 1.5; "abcdefg"; I * 123.456
90 NEXT I
100 PRINT #1, 1E+20; 1.5E-10; 32767; -32768
110 WRITE #1,
120 CLOSE #1
130 OPEN "A", #1, "DATA.TXT"
140 PRINT #1, "appended"
150 CLOSE
160 OPEN "I", #2, "DATA.TXT"
170 WHILE NOT EOF(2)
180 LINE INPUT #2, L$
190 PRINT L$
200 WEND
210 CLOSE 2
220 OPEN "I", #2, "DATA.TXT"
230 LINE INPUT #2, L$
240 INPUT #2, A$, B, C, D
250 PRINT A$; "/"; B; "/"; C; "/"; D
260 INPUT #2, A$, B, C, D$
270 PRINT A$; "/"; B; "/"; C; "/"; D$
280 CLOSE
