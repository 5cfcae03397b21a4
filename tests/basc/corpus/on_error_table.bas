' Each case raises one run-time error under ON ERROR GOTO; the handler prints the case,
' ERR and ERL and resumes with the next statement, which goes on to the next case. A new
' error is one more line number in the ON ... GOTO list and one more line below.
10 ON ERROR GOTO 900
20 DIM A(5)
30 FOR C = 1 TO 11
40 ON C GOTO 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200
50 NEXT C
60 PRINT "done; ERR is"; ERR; "and ERL"; ERL
70 END
100 X = SQR(-1): GOTO 50
110 X% = 32767: X% = X% + 1: GOTO 50
120 A(6) = 1: GOTO 50
130 PRINT USING "##"; "text": GOTO 50
140 RETURN: GOTO 50
150 READ D: GOTO 50
160 RESUME: GOTO 50
170 ERROR 200: GOTO 50
180 ERROR 255: GOTO 50
190 ERROR 1: GOTO 50
200 X = LOG(0): GOTO 50
900 PRINT "case"; C; "ERR"; ERR; "ERL"; ERL
910 RESUME NEXT
