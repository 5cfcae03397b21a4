10 ' pcbasic
20 ' dialect: gw
30 ' Each case raises one run-time error under ON ERROR GOTO, as GW-BASIC numbers them; the
40 ' handler prints the case, ERR and ERL, and resumes with the next statement.
50 ON ERROR GOTO 900
60 DIM A(5)
70 FOR C = 1 TO 12
80 ON C GOTO 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210
90 NEXT C
95 PRINT "done; ERR is"; ERR; "and ERL"; ERL
96 END
100 X = SQR(-1): GOTO 90
110 X% = 32767: X% = X% + 1: GOTO 90
120 A(6) = 1: GOTO 90
130 PRINT USING "##"; "text": GOTO 90
140 RETURN: GOTO 90
150 READ D: GOTO 90
160 X = 1 / 0: GOTO 90
170 ERROR 200: GOTO 90
180 ERROR 255: GOTO 90
190 ERROR 1: GOTO 90
200 X% = 7 \ 0: GOTO 90
210 ERROR 6: GOTO 90
900 PRINT "case"; C; "ERR"; ERR; "ERL"; ERL
910 RESUME NEXT
