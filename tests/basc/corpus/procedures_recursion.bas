' Recursion: factorial, Fibonacci, a string reversed, and a count down 5,000 calls deep.
DECLARE FUNCTION Factorial# (n%)
DECLARE FUNCTION Fib& (n%)
DECLARE FUNCTION Reverse$ (text$)
DECLARE SUB Deep (level&)
DIM SHARED deepest&

FOR i% = 0 TO 12 STEP 4
  PRINT "FACTORIAL"; i%; "="; Factorial#(i%)
NEXT
PRINT "FACTORIAL 17 ="; Factorial#(17)
FOR i% = 1 TO 20 STEP 6
  PRINT "FIB"; i%; "="; Fib&(i%)
NEXT
PRINT Reverse$("stressed"); " / "; Reverse$(""); " / "; Reverse$("a")
PRINT Reverse$(Reverse$("round trip"))
Deep 5000
PRINT "DEEPEST"; deepest&

FUNCTION Factorial# (n%)
  IF n% <= 1 THEN
    Factorial# = 1
  ELSE
    Factorial# = n% * Factorial#(n% - 1)
  END IF
END FUNCTION

FUNCTION Fib& (n%)
  IF n% < 3 THEN Fib& = 1: EXIT FUNCTION
  Fib& = Fib&(n% - 1) + Fib&(n% - 2)
END FUNCTION

FUNCTION Reverse$ (text$)
  IF LEN(text$) < 2 THEN Reverse$ = text$: EXIT FUNCTION
  Reverse$ = Reverse$(MID$(text$, 2)) + LEFT$(text$, 1)
END FUNCTION

SUB Deep (level&)
  IF level& > deepest& THEN deepest& = level&
  IF level& > 1 THEN Deep level& - 1
END SUB
