' PEEK of the emulated PC: the text page's cells and the BIOS keyboard flags.
CLS
PRINT "AB"
DEF SEG = &HB800
PRINT PEEK(0); PEEK(1); PEEK(2); PEEK(3)
DEF SEG = 0
PRINT PEEK(&H417) AND &H70
DEF SEG
PRINT FRE("") > 0; FRE(-1) > 0
T = TIMER: PRINT T >= 0 AND T < 86400
D$ = DATE$: PRINT LEN(D$); MID$(D$, 3, 1); MID$(D$, 6, 1)
H$ = TIME$: PRINT LEN(H$); MID$(H$, 3, 1); MID$(H$, 6, 1)
