' Fixed-length strings: assignment pads with spaces or cuts to the length, LEN is the
' length, reading gives every character; in arrays, shared, local to a SUB, passed to a
' STRING parameter, with MID$, SWAP and the text functions.
DECLARE SUB Fill (t AS STRING)
DECLARE SUB Check ()
DIM SHARED code AS STRING * 3
DIM s AS STRING * 5
DIM names(1 TO 3) AS STRING * 4
PRINT "fresh:"; LEN(s); ASC(s); LEN(names(2))
FOR i% = 1 TO 6
  READ v$
  s = v$
  PRINT "["; v$; "] -> ["; s; "]"; LEN(s)
NEXT
DATA "", "a", "abcd", "abcde", "abcdef", "  x  x"
names(1) = "Anne-Marie": names(2) = "Bo": names(3) = UCASE$(names(2))
FOR i% = 1 TO 3: PRINT "<"; names(i%); ">"; : NEXT: PRINT
s = "hello"
MID$(s, 2, 3) = "EYX"
PRINT s; " "; LEFT$(s, 2); RIGHT$(s, 2); INSTR(s, "Y"); RTRIM$(names(2)) + "!"
Fill s
PRINT "after Fill: ["; s; "]"
Fill names(2)
PRINT "after Fill: ["; names(2); "]"
code = "ABCDE"
Check
SWAP s, names(1)
PRINT "swapped: ["; s; "] ["; names(1); "]"
t$ = s + "|"
PRINT t$; LEN(t$)
s = s + "tail"
PRINT "appended: ["; s; "]"
IF names(3) = "BO  " THEN PRINT "compared with its blanks"

SUB Fill (t AS STRING)
  t = "xyz"
END SUB

SUB Check
  DIM short AS STRING * 2
  short = code
  PRINT "shared ["; code; "] local ["; short; "]"; LEN(short)
END SUB
