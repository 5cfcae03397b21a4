1 ' pcbasic
10 REM Sorting names and scores read from DATA: a bubble sort.
20 READ N
30 DIM N$(20), S(20)
40 FOR I = 1 TO N: READ N$(I), S(I): NEXT I
50 FOR I = 1 TO N - 1
60 FOR J = 1 TO N - I
70 IF S(J) >= S(J + 1) THEN 90
80 SWAP S(J), S(J + 1): SWAP N$(J), N$(J + 1)
90 NEXT J, I
100 PRINT "RANK", "NAME", "SCORE"
110 FOR I = 1 TO N: PRINT I, N$(I), S(I): NEXT I
120 DATA 6
130 DATA ALICE, 82, BOB, 95, CAROL, 77
140 DATA DAVE, 95, EVE, 64, FRANK, 88
