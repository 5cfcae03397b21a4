' REDIM, ERASE, LBOUND and UBOUND; $DYNAMIC and $STATIC; static arrays keep their bounds
' through ERASE, dynamic ones give their memory back.
DIM s(1 TO 5) AS INTEGER
s(3) = 7
PRINT LBOUND(s); UBOUND(s); s(3)
ERASE s
PRINT LBOUND(s); UBOUND(s); s(3)
n = 4
DIM d$(n, 2 TO 3)
d$(4, 3) = "kept"
PRINT UBOUND(d$); LBOUND(d$, 2); UBOUND(d$, 2); d$(4, 3)
REDIM d$(-2 TO n * 2, 1 TO 1)
PRINT LBOUND(d$); UBOUND(d$); UBOUND(d$, 2); "["; d$(8, 1); "]"
ERASE d$
DIM d$(1, 1)
PRINT "dimensioned again:"; UBOUND(d$)
REM $DYNAMIC
DIM g(10)
g(10) = 1
REDIM g(20)
PRINT UBOUND(g); g(10)
' $STATIC
DIM t(3)
t(1) = 5: ERASE t: PRINT UBOUND(t); t(1)
' An array used without DIM has the bounds its first use gives it.
IF n = 0 THEN implicit(1, 1) = 1
PRINT LBOUND(implicit); UBOUND(implicit, 2)
PRINT UBOUND(s, 2)
