1 ' pcbasic
2 ' dialect: gw
10 ' PRINT USING's fields: digits, the point, thousands, signs, asterisks, dollars,
20 ' exponents, literal characters, strings, and a format reused for the items left.
30 PRINT USING "##.##"; .5; -.5; 2.675; 12.345
40 PRINT USING "#.##|"; -.5; 0; .996
50 PRINT USING "#,###.##"; 1234.5; 1234567.891
60 PRINT USING "+### "; 5; -5
70 PRINT USING "###+ "; 5; -5
80 PRINT USING "###- "; 5; -5
90 PRINT USING "**##.## "; 5; -5
100 PRINT USING "$$##.## "; 5; -5
110 PRINT USING "**$##.## "; 5; -5
120 PRINT USING "##.##^^^^ "; 234.56; -234.56; .000123
130 PRINT USING "+#.##^^^^ "; 234.56; -234.56
140 PRINT USING ".####^^^^"; 888888
150 PRINT USING "###^^^^"; 12345
160 PRINT USING "##"; -15; 123
170 PRINT USING "##.##"; 999.999
180 PRINT USING "Item _### costs $###.##"; 7; 12.3
190 PRINT USING "!"; "hello"; "world"
200 PRINT USING "\  \|"; "hello"; "x"
210 PRINT USING "& and &"; "salt"; "pepper"
220 PRINT USING "A ## B ## C"; 1
230 PRINT USING "A ## B ## C"; 1; 2; 3
240 PRINT USING "###"; 1; : PRINT "kept"
250 PRINT USING "###"; 2, : PRINT "kept too"
260 A$ = "##.#": B = 3.14159: PRINT USING A$; B; B * 2
270 I% = 12: D# = 1# / 3
280 PRINT USING "##### #.##########"; I%; D#
290 PRINT USING "-##"; 5
