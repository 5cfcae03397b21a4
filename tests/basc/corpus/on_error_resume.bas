' RESUME in its forms in QBasic's dialect, with labels and without line numbers (ERL is
' then the nearest line number above the failing statement, or 0): RESUME NEXT after an
' error in a multi-statement line, in a one-line IF and in its THEN part, in a FOR loop,
' in a GOSUB routine and in a block IF's condition; RESUME runs the failing statement
' again; RESUME to a label; ON ERROR GOTO to another handler.
ON ERROR GOTO Trap
PRINT "start"
A% = 32767: A% = A% + 1: PRINT "same line after the overflow"
IF SQR(-1) THEN PRINT "then" ELSE PRINT "else"
IF 1 THEN PRINT "then part": ERROR 9: PRINT "then part goes on" ELSE PRINT "else"
PRINT "ERR after RESUME NEXT is"; ERR
GOSUB Routine: PRINT "back from the routine"
FOR I = 1 TO 3: PRINT I; : IF I = 2 THEN ERROR 5
PRINT "n"; : NEXT: PRINT
IF LOG(-1) > 0 THEN
  PRINT "in the block"
ELSE
  PRINT "in the else block"
END IF
100 DIM B(3)
K = 5
110 B(K) = 1: PRINT "stored at"; K
ON ERROR GOTO Retry
T = 0
120 PRINT "try"; T: ERROR 7: PRINT "after the retries"
RESTORE
READ V
PRINT "not printed"
Later:
PRINT "resumed at the label; ERL was"; E
END

Routine:
PRINT "in the routine": Z = LOG(0): PRINT "still in the routine"
RETURN

Trap:
PRINT "trap:"; ERR; ERL
IF ERR = 9 AND ERL = 110 THEN K = 3: RESUME
RESUME NEXT

Retry:
PRINT "retry:"; ERR; ERL
IF ERR = 7 THEN T = T + 1: IF T < 3 THEN RESUME ELSE RESUME NEXT
E = ERL
RESUME Later
