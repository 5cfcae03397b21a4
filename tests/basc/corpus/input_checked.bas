' INPUT checks every key against the variables' types: a key that cannot belong to the
' field is taken back at once, so what is typed is always a valid entry.
DIM V%(2)
INPUT "Whole numbers"; V%(1), V%(2)
INPUT "A SINGLE"; S!
INPUT "A word and a LONG"; W$, L&
PRINT V%(1); V%(2); S!; W$; L&
LINE INPUT "Anything: "; T$
PRINT "["; T$; "]"
