' A program that reads keys in real time while ON TIMER ticks: the keys typed come in as
' they are read, each tick interrupts the waiting loop as a GOSUB whose RETURN goes on
' where the loop was, and TIMER OFF ends the ticking.
ON TIMER(1) GOSUB Tick
TIMER ON
DO
  K$ = INKEY$
  IF K$ <> "" THEN PRINT "key "; K$: Keys = Keys + 1
LOOP UNTIL Ticks >= 3
TIMER OFF
PRINT "ticks"; Ticks; "keys"; Keys
T! = TIMER
DO: LOOP UNTIL TIMER - T! > 1.5 OR TIMER < T!
PRINT "no tick after TIMER OFF:"; Ticks
END

Tick:
Ticks = Ticks + 1
PRINT "tick"; Ticks
RETURN
