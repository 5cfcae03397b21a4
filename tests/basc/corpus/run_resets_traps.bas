' RUN turns the traps off: the timer set before it never ticks after it, and F1, trapped
' before it, is an ordinary key after it. The environment outlives RUN and tells the two
' runs apart. The fourteen keys before F1 are read first, so F1 comes after RUN.
IF ENVIRON$("TRAPS_SET") = "" THEN
  ENVIRON "TRAPS_SET=1"
  ON TIMER(1) GOSUB Tick
  TIMER ON
  ON KEY(1) GOSUB Help
  KEY(1) ON
  PRINT "traps set"
  RUN
END IF
PRINT "run again "; INPUT$(14)
T! = TIMER
DO: LOOP UNTIL TIMER - T! > 1.5 OR TIMER < T!
PRINT "ticks"; ticks
k$ = INPUT$(2)
PRINT "F1 gives"; ASC(k$); ASC(MID$(k$, 2))
END

Tick: ticks = ticks + 1: PRINT "tick": RETURN
Help: PRINT "help": RETURN
