1 INPUT "Kerem adja meg a neve't: "; name$
10 PRINT "Udvozlom "; name$

15 INPUT "Hany csillagot szeretne?"; n
s$ = ""


s$ = STRING$(n, "*")
PRINT s$

70 PRINT "Ker me'g csillagot? (i\n)"
80 INPUT a$
90 IF a$ = "i" THEN GOTO 15
100 IF a$ = "n" THEN PRINT "Koszonom hogy hasznaltad a szoftvert!": END
105 GOTO 70
