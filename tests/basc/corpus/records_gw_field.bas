1 ' pcbasic
2 ' dialect: gw
10 ' A phone list in a RANDOM file through FIELD, LSET and RSET, numbers kept with MKI$,
20 ' MKS$ and MKD$ and read back with CVI, CVS and CVD; a tie ended by an assignment.
30 OPEN "PHONES.DAT" AS #1 LEN = 32
40 FIELD #1, 12 AS N$, 8 AS P$, 2 AS A$, 4 AS S$, 6 AS R$
50 FOR I% = 1 TO 3
60 READ NM$, PH$, AG%, SC!
70 LSET N$ = NM$: RSET P$ = PH$: LSET A$ = MKI$(AG%): LSET S$ = MKS$(SC!)
80 LSET R$ = "#" + STR$(I%)
90 PUT #1, I%
100 NEXT I%
110 DATA "Kovacs Janos", "555-1234", 42, 3.75
120 DATA "Nagy Eva Maria Teresa", "12", -7, -0.1
130 DATA "Kis", "123456789", 1000, 12345.5
140 PRINT "records:"; LOF(1) / 32
150 FOR I% = 3 TO 1 STEP -1
160 GET #1, I%
170 PRINT "["; N$; "] ["; P$; "]"; CVI(A$); CVS(S$); "["; R$; "]"; LEN(N$)
180 NEXT I%
190 N$ = "plain": PRINT N$; LEN(N$)
200 GET #1, 1: PRINT "still "; N$; " and "; P$
210 D$ = MKD$(1234.5# / 8): PRINT LEN(D$); CVD(D$); ASC(D$); ASC(MID$(D$, 7)); ASC(MID$(D$, 8))
220 T$ = MKS$(-0.1): PRINT ASC(T$); ASC(MID$(T$, 3)); ASC(MID$(T$, 4)); CVS(T$)
230 X$ = "abc": LSET X$ = "wxyz": PRINT X$: RSET X$ = "q": PRINT "["; X$; "]"
240 CLOSE
