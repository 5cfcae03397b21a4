' Arguments by reference and by value: what a SUB's change does to each kind of argument.
DECLARE SUB Change (n%, text$)
DECLARE SUB Bump (x!)
DIM a%(3), names$(2)

PRINT "ARGUMENT", "AFTER"
n% = 1: t$ = "old"
Change n%, t$
PRINT "variables", n%; t$
n% = 1: t$ = "old"
Change (n%), (t$)
PRINT "(variables)", n%; t$
a%(2) = 1: names$(1) = "old"
Change a%(2), names$(1)
PRINT "elements", a%(2); names$(1)
a%(2) = 1: names$(1) = "old"
CALL Change((a%(2)), (names$(1)))
PRINT "(elements)", a%(2); names$(1)
n% = 1: t$ = "old"
Change n% + 0, t$ + ""
PRINT "expressions", n%; t$
CONST LIMIT = 5
Change LIMIT, "literal"
PRINT "constants", LIMIT
s! = 1.5
Bump s!
PRINT "single", s!
n% = 7
Bump (n%)
PRINT "integer copy", n%
CALL Bump(a%(1) * 2)
PRINT "expression", a%(1)
x = 3: y = 4
PRINT "function", Sum3(x, y), x; y

SUB Change (n%, text$)
  n% = n% + 10
  text$ = text$ + "+new"
END SUB

SUB Bump (x!)
  x! = x! * 2
END SUB

FUNCTION Sum3 (a, b)
  a = a + 1
  Sum3 = a + b
END FUNCTION
