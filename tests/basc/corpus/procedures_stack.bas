' A recursion without an end: Out of stack space, through the error box, never a crash.
DECLARE SUB Down (n&)
DIM SHARED deepest&
Down 1
PRINT "AFTER"

SUB Down (n&)
  deepest& = n&
  Down n& + 1
END SUB
