' INKEY$ in a loop: each key as it comes, Enter ends.
PRINT "Type:"
DO
  K$ = INKEY$
  IF K$ = CHR$(13) THEN EXIT DO
  IF K$ <> "" THEN PRINT ASC(K$);
LOOP
PRINT
PRINT "done"
