' Real-time keys: INKEY$ in a loop, extended keys as CHR$(0) and a scan code.
WIDTH 40
COLOR 7, 0
x = 20: y = 10
LOCATE y, x: PRINT "*";
DO
  k$ = INKEY$
  IF k$ = "" THEN SLEEP 1: GOTO nokey
  IF LEN(k$) = 2 THEN
    code = ASC(MID$(k$, 2))
    LOCATE y, x: PRINT " ";
    SELECT CASE code
      CASE 72: y = y - 1
      CASE 80: y = y + 1
      CASE 75: x = x - 1
      CASE 77: x = x + 1
    END SELECT
    LOCATE y, x: PRINT "*";
    LOCATE 1, 1: PRINT "scan"; code; " at"; CSRLIN; POS(0); "  ";
  ELSEIF k$ = CHR$(27) THEN
    EXIT DO
  ELSE
    LOCATE 2, 1: PRINT "key "; k$; SCREEN(y, x);
  END IF
nokey:
LOOP
LOCATE 20, 1: COLOR 16 + 14, 1: PRINT "bye";
