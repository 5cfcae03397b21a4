' An address book kept in a file: add, list, search and delete, the deletion through a
' temporary file, KILL and NAME.
DO
  PRINT "1 Add  2 List  3 Search  4 Delete  5 Quit"
  INPUT "Choice"; choice%
  SELECT CASE choice%
    CASE 1
      LINE INPUT "Name: "; person$
      LINE INPUT "Phone: "; phone$
      OPEN "BOOK.TXT" FOR APPEND AS #1
      WRITE #1, person$, phone$
      CLOSE #1
    CASE 2
      count% = 0
      OPEN "BOOK.TXT" FOR INPUT AS #1
      DO UNTIL EOF(1)
        INPUT #1, person$, phone$
        count% = count% + 1
        PRINT count%; person$; TAB(24); phone$
      LOOP
      CLOSE #1
      PRINT count%; "entries"
    CASE 3
      LINE INPUT "Search for: "; wanted$
      f% = FREEFILE
      OPEN "BOOK.TXT" FOR INPUT AS #f%
      WHILE NOT EOF(f%)
        INPUT #f%, person$, phone$
        IF INSTR(UCASE$(person$), UCASE$(wanted$)) > 0 THEN PRINT "Found: "; person$; ", "; phone$
      WEND
      CLOSE #f%
    CASE 4
      LINE INPUT "Delete: "; wanted$
      OPEN "BOOK.TXT" FOR INPUT AS #1
      OPEN "BOOK.TMP" FOR OUTPUT AS #2
      WHILE NOT EOF(1)
        INPUT #1, person$, phone$
        IF person$ <> wanted$ THEN WRITE #2, person$, phone$ ELSE PRINT "Deleted "; person$
      WEND
      CLOSE #1, #2
      KILL "BOOK.TXT"
      NAME "BOOK.TMP" AS "BOOK.TXT"
  END SELECT
LOOP UNTIL choice% = 5
PRINT "Bye"
