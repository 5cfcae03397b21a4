' The program chain_first hands over to: shows the COMMON value it got, then echoes a line.
COMMON w$
PRINT "SECOND: "; w$
LINE INPUT "> "; t$
PRINT "TYPED "; t$
DO
  SLEEP
  k$ = INKEY$
LOOP
