1 ' pcbasic
2 ' dialect: gw
10 ' GW-BASIC goes on after a division by zero or a floating overflow: it prints the message
20 ' and carries on with its largest number of the result's sign.
30 PRINT 1 / 0
40 PRINT "X"; -5 / 0; "Y"
50 A = 1E+38: B = A * 10: PRINT B
60 PRINT 0 ^ -1
70 PRINT 32767 + 1; -32768 - 1; 200 * 200
80 C% = 2.5: D% = -2.5: PRINT C%; D%; CINT(0.5)
90 PRINT "still running"
