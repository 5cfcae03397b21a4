' A menu-driven stock keeper built from SUBs and FUNCTIONs: the choices come from INPUT.
DECLARE SUB ShowMenu ()
DECLARE SUB AddItem ()
DECLARE SUB ListItems ()
DECLARE SUB RemoveItem (which%)
DECLARE FUNCTION Choice% (prompt$, low%, high%)
DECLARE FUNCTION Worth# ()
DIM SHARED names$(1 TO 10), counts%(1 TO 10), prices!(1 TO 10), used%

DO
  ShowMenu
  c% = Choice%("CHOICE", 1, 5)
  SELECT CASE c%
    CASE 1: AddItem
    CASE 2: ListItems
    CASE 3: RemoveItem Choice%("WHICH", 1, used%)
    CASE 4: PRINT USING "WORTH ####.##"; Worth#
    CASE 5: EXIT DO
  END SELECT
LOOP
PRINT "BYE"

SUB ShowMenu
  PRINT "1 ADD  2 LIST  3 REMOVE  4 WORTH  5 QUIT"
END SUB

FUNCTION Choice% (prompt$, low%, high%)
  DO
    PRINT prompt$;
    INPUT answer%
    IF answer% >= low% AND answer% <= high% THEN EXIT DO
    PRINT "FROM"; low%; "TO"; high%
  LOOP
  Choice% = answer%
END FUNCTION

SUB AddItem
  IF used% = 10 THEN PRINT "FULL": EXIT SUB
  used% = used% + 1
  LINE INPUT "NAME? "; names$(used%)
  INPUT "COUNT, PRICE"; counts%(used%), prices!(used%)
END SUB

SUB ListItems
  IF used% = 0 THEN PRINT "NOTHING": EXIT SUB
  FOR i% = 1 TO used%
    PRINT i%; names$(i%); counts%(i%); prices!(i%)
  NEXT
END SUB

SUB RemoveItem (which%)
  IF which% = 0 THEN EXIT SUB
  FOR i% = which% TO used% - 1
    names$(i%) = names$(i% + 1)
    counts%(i%) = counts%(i% + 1)
    prices!(i%) = prices!(i% + 1)
  NEXT
  used% = used% - 1
END SUB

FUNCTION Worth#
  FOR i% = 1 TO used%
    sum# = sum# + counts%(i%) * prices!(i%)
  NEXT
  Worth# = sum#
END FUNCTION
