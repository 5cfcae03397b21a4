' QBasic's control flow: block IF, SELECT CASE, DO ... LOOP in its four forms, EXIT FOR and
' EXIT DO, labels, and lines numbered in any order.
FOR I = 5 TO 1: PRINT "never": NEXT I: PRINT "after an empty loop"; I
FOR N = 1 TO 4
  IF N = 1 THEN
    PRINT "one"
  ELSEIF N = 2 THEN
    PRINT "two"
  ELSEIF N = 3 THEN PRINT "three"
  ELSE
    PRINT "many"
  END IF
NEXT N
IF 0 THEN
  PRINT "no"
END IF
IF 1 THEN
ELSE PRINT "else on the ELSE's line"
END IF
FOR I = 1 TO 12 STEP 3
  SELECT CASE I
    CASE 1: PRINT "case one"
    CASE 2, 3, 4: PRINT "two to four"
    CASE 5 TO 7: PRINT "five to seven"
    CASE IS >= 10, IS < 0: PRINT "ten or more"
    CASE ELSE: PRINT "else"; I
  END SELECT
NEXT
W$ = "pear"
SELECT CASE W$
  CASE "apple": PRINT "red"
  CASE "banana" TO "peach": PRINT "in between"
  CASE ELSE: PRINT "other"
END SELECT
SELECT CASE 3
  CASE 1
END SELECT
I = 0
DO WHILE I < 3: I = I + 1: LOOP: PRINT "do while"; I
DO UNTIL I = 0: I = I - 1: LOOP: PRINT "do until"; I
DO: I = I + 1: LOOP WHILE I < 5: PRINT "loop while"; I
DO: I = I - 2: LOOP UNTIL I < 0: PRINT "loop until"; I
DO
  I = I + 1
  IF I > 3 THEN EXIT DO
LOOP
PRINT "exit do"; I
FOR I = 1 TO 100
  IF I * I > 50 THEN EXIT FOR
NEXT
PRINT "exit for"; I
GOSUB Greet
GOTO 30
20 PRINT "twenty": GOTO Finish
30 PRINT "thirty": GOTO 20
Greet:
  PRINT "hello from a label"
  RETURN
Finish:
PRINT "done"
