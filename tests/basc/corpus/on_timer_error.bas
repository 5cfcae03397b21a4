' A timer trap whose handler raises an error: the error handler resumes inside the trap's
' handler, whose RETURN then goes back to the loop the tick came during.
ON ERROR GOTO Trouble
ON TIMER(1) GOSUB Tick
TIMER ON
DO: IF Ticks < 2 THEN X = X + 1
LOOP UNTIL Ticks >= 2
TIMER STOP
PRINT "ticks"; Ticks; "errors"; E
SYSTEM
Tick:
Ticks = Ticks + 1
PRINT "tick"; Ticks: ERROR 50 + Ticks: PRINT "after the error in the tick"
RETURN
Trouble:
E = E + 1: PRINT "error"; ERR
RESUME NEXT
