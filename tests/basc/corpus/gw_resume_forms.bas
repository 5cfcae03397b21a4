10 ' pcbasic
20 ' dialect: gw
30 ' RESUME, RESUME NEXT and RESUME line: after an error in a multi-statement line, in a
40 ' one-line IF's condition and its THEN part, in a FOR loop and in a GOSUB routine.
100 ON ERROR GOTO 1000
110 PRINT "start"
120 A = 1 / 0: PRINT "after division on the same line"
130 X% = 40000: PRINT "after overflow"
140 IF 1 / 0 THEN PRINT "then" ELSE PRINT "else"
150 PRINT "ERR after RESUME NEXT"; ERR; "ERL"; ERL
160 GOSUB 500: PRINT "back from the routine"
170 FOR I = 1 TO 3: PRINT I; : IF I = 2 THEN ERROR 5
180 PRINT "n"; : NEXT: PRINT
190 ON ERROR GOTO 2000
200 N = 0
210 PRINT "try"; N: IF N < 3 THEN ERROR 7 ELSE PRINT "else part"
220 PRINT "after the retries"; N
230 READ Q
240 PRINT "not printed"
250 PRINT "resumed at 250"
260 ERROR 249: PRINT "next statement"
270 END
500 PRINT "in the routine": Z = LOG(0): PRINT "still in the routine": RETURN
1000 PRINT "handler 1:"; ERR; ERL
1010 RESUME NEXT
2000 PRINT "handler 2:"; ERR; ERL
2010 IF ERR = 7 THEN N = N + 1: IF N < 3 THEN RESUME ELSE RESUME NEXT
2020 IF ERR = 4 THEN RESUME 250
2030 RESUME NEXT
