' RUN inside a key trap's handler: the program starts again and its key trap works as at
' the first start, though the handler that ran RUN never returned. The environment outlives
' RUN and counts the starts; the fourteen keys read at each start make F1 come after it.
IF ENVIRON$("STARTS") = "" THEN ENVIRON "STARTS=1" ELSE ENVIRON "STARTS=" + ENVIRON$("STARTS") + "1"
starts = LEN(ENVIRON$("STARTS"))
IF starts = 3 THEN PRINT "started"; starts; "times": END
ON KEY(1) GOSUB Again
KEY(1) ON
PRINT "start"; starts; INPUT$(14)
T! = TIMER
DO: LOOP UNTIL TIMER - T! > 10 OR TIMER < T!
PRINT "F1 was not delivered"
END

Again: RUN
