' SLEEP returns when a key comes and leaves the key for INKEY$; SLEEP n returns after n
' seconds at the latest.
PRINT "waiting"
SLEEP
K$ = INKEY$: PRINT "key "; K$
T = TIMER: SLEEP 1: E = TIMER - T: PRINT "slept"; E >= .5 AND E < 3
