10 ' dialect: gw
20 ' GW-BASIC reports RESUME without error itself, even with a handler on.
30 ON ERROR GOTO 100
40 PRINT "before"
50 RESUME
60 PRINT "not printed"
70 END
100 PRINT "not the handler"; ERR: RESUME NEXT
