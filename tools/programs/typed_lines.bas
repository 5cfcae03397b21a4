' Takes lines with LINE INPUT until one reads "END", then shows how many lines and
' characters came and the sum of their character codes, so that a paste of many lines can be
' checked for a lost or changed character. The window tests paste into it.
LINES = 0
CHARS = 0
SUM = 0
DO
  LINE INPUT "> "; L$
  IF L$ = "END" THEN EXIT DO
  LINES = LINES + 1
  CHARS = CHARS + LEN(L$)
  FOR I = 1 TO LEN(L$)
    SUM = SUM + ASC(MID$(L$, I, 1))
  NEXT I
LOOP
CLS
PRINT "LINES" + STR$(LINES) + " CHARS" + STR$(CHARS) + " SUM" + STR$(SUM)
DO
  SLEEP
  K$ = INKEY$
LOOP
