' error: type mismatch
' A string item meets a number field: the items before it are printed, then error 13.
PRINT USING "## & ##"; 1; "two"; "three"
PRINT "not reached"
