1 ' pcbasic
10 PRINT 1, 22, 333, -4444, 55555
20 PRINT "A", "B";"C", "D"
30 PRINT TAB(5); "X"; TAB(3); "Y"
40 PRINT "ABC"; SPC(3); "D"; SPC(85); "E"
50 PRINT "A"; TAB(10)
60 PRINT "B"; SPC(2)
70 PRINT "C"
80 PRINT 1; -1; 0; 1.5; -0.25; 1E+20; 1/4; 2/5
90 PRINT 123456789#; 1.5#; 1/3#
100 PRINT "no newline";
110 PRINT
120 PRINT "A" "B" 5
130 ? "question mark"
