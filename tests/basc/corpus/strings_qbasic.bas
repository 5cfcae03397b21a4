' String functions QBasic adds, string comparisons, and a literal beyond ASCII.
S$ = "  Mixed Case  "
PRINT "["; UCASE$(S$); "]["; LCASE$(S$); "]["; LTRIM$(S$); "]["; RTRIM$(S$); "]"
PRINT HEX$(-1&); " "; HEX$(65536); " "; OCT$(65536); " "; HEX$(2.6)
PRINT "apple" < "banana"; "Zebra" < "apple"; "abc" = "ABC"; UCASE$("abc") = "ABC"
A$ = "é": PRINT ASC(A$); LEN("naïve")
FOR I = 1 TO 3: T$ = T$ + LTRIM$(STR$(I)) + ",": NEXT: PRINT T$
PRINT LEN(STRING$(1000, "x")); LEN(SPACE$(0))
