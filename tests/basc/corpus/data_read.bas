1 ' pcbasic
10 ' DATA items as BASIC reads them, READ into each type, RESTORE to a line.
20 READ A, B%, C$, D$, E$
30 PRINT A; B%; "["; C$; "]["; D$; "]["; E$; "]"
40 READ F, G, H$: PRINT F; G; "["; H$; "]"
50 READ I$, J: PRINT I$; J
60 RESTORE 200
70 READ K$: PRINT K$
80 RESTORE
90 READ A: PRINT A
100 FOR N = 1 TO 3: READ X$: PRINT X$;: NEXT: PRINT
110 READ L$: PRINT L$
120 DATA 3.5, 7, "quoted, with comma",   spaced out  , unquoted
130 DATA -1E3, &H1F, ""
140 DATA 12abc, 2.5E-2
200 DATA from 200
210 DATA last
