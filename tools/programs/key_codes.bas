' Shows what INKEY$ returns for each key on the top row: a running count, then the code of
' each character ("K 3: 0 59" is the third key, F1). The window tests type into it.
N = 0
CLS
DO
  SLEEP
  K$ = INKEY$
  IF K$ <> "" THEN
    N = N + 1
    C$ = STR$(ASC(K$))
    IF LEN(K$) = 2 THEN C$ = C$ + STR$(ASC(MID$(K$, 2, 1)))
    LOCATE 1, 1
    PRINT "K" + STR$(N) + ":" + C$ + SPACE$(20)
  END IF
LOOP
