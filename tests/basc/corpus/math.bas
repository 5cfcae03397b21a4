1 ' pcbasic
10 ' Numeric functions.
20 PRINT ABS(-3); ABS(2.5); SGN(-4); SGN(0); SGN(9)
30 PRINT SQR(16); SQR(2.25); EXP(0); LOG(1); EXP(1)
40 PRINT SIN(0); COS(0); ATN(1) * 4; TAN(0)
50 PRINT INT(3.7); INT(-3.2); FIX(-3.7); CINT(7.6); CINT(-7.6)
60 PRINT 10 ^ 3; 2.25 ^ 0.5; 9 ^ 0.5; (-8) ^ 2
