' A key trap's handler that waits for keys itself: F1 pressed again meanwhile is not run
' inside the handler but after its RETURN, once per press, each run taking its own key.
' Only the handlers read the keys after F1, so they get them in order.
ON KEY(1) GOSUB Help
KEY(1) ON
PRINT "read "; INPUT$(14)
DO
LOOP UNTIL runs = 2
PRINT "runs"; runs; "deepest"; deepest
END

Help:
depth = depth + 1: runs = runs + 1
IF depth > deepest THEN deepest = depth
PRINT "handler"; depth; "took "; INPUT$(1)
depth = depth - 1
RETURN
