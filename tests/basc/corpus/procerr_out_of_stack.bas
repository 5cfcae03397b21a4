' A recursion without an end, with a handler on: Out of stack space reaches the handler
' from the deepest call, the handler runs there, and its RESUME to a module line leaves
' every frame, so the program can run away and be caught again and again.
DECLARE SUB Down (n&)
DIM SHARED deepest&
ON ERROR GOTO Trap
FOR k = 1 TO 3
  deepest& = 0
  Down 1
Back:
  PRINT "round"; k; "error"; E; "far down:"; deepest& > 5000
NEXT
SYSTEM
Trap:
E = ERR
RESUME Back
SUB Down (n&)
  deepest& = n&
  Down n& + 1
END SUB
