' LOCATE, CSRLIN and POS, CLS, COLOR, VIEW PRINT and WIDTH, as the screen shows them at the
' end (the pipe writes the final screen's rows).
PRINT "first row"
LOCATE 5, 10: PRINT "row 5, column 10";
PRINT " - cursor at"; CSRLIN; POS(0)
LOCATE 3: PRINT "row 3"
LOCATE , 30: PRINT "column 30 of row 4"
COLOR 14, 1: PRINT "in colour": COLOR 7, 0
LOCATE 10, 1, 1, 6, 7: PRINT "cursor shown"
VIEW PRINT 12 TO 14
CLS 2
PRINT "a": PRINT "b": PRINT "c": PRINT "d"
VIEW PRINT
LOCATE 20, 1: PRINT "below the window"
BEEP
