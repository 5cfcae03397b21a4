' An error 1,000 calls deep, RESUMEd to a line of the module: every frame between is left
' with its locals given back, so the program can dive again and again (frames left over on
' the stack would soon run out of it: error 28). The handler then also serves an error of
' the module's own code.
DECLARE SUB Dive (n%)
DIM SHARED Deepest%
ON ERROR GOTO Trap
Round% = 0
Again:
Round% = Round% + 1
Deepest% = 0
Dive 1
PRINT "not printed"
Back:
IF Round% MOD 10 = 0 THEN PRINT "round"; Round%; "reached"; Deepest%
IF Round% < 40 THEN GOTO Again
X = LOG(0)
PRINT "done"
SYSTEM

Trap:
IF ERR <> 9 THEN PRINT "trap"; ERR: RESUME NEXT
RESUME Back

SUB Dive (n%)
  DIM cells%(n% MOD 7), label$
  label$ = "level" + STR$(n%)
  Deepest% = n%
  IF n% = 1000 THEN cells%(8) = 1
  Dive n% + 1
  PRINT "not printed either"
END SUB
