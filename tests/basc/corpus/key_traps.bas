' Key traps: ON KEY for F1 and the four arrows counted by their handlers, F1's trap stopped
' and switched on again delivering the press it kept, a soft key typing into INPUT, INPUT$
' from the keyboard with extended keys, and CLEAR turning the traps off. Each group of keys
' begins with fourteen ordinary ones that the program reads first: the keys after them are
' typed only once it has taken one (the pipe keeps fourteen keys waiting at most), after the
' statements before have run. The soft key's text is short enough for the room left then.
ON KEY(1) GOSUB HelpKey
ON KEY(11) GOSUB UpKey
ON KEY(12) GOSUB LeftKey
ON KEY(13) GOSUB RightKey
ON KEY(14) GOSUB DownKey
KEY(1) ON
FOR k = 11 TO 14: KEY(k) ON: NEXT
PRINT "first "; INPUT$(14)
DO
  k$ = INKEY$
LOOP UNTIL k$ = "."
PRINT "F1"; f1; "up"; up; "left"; lft; "right"; rgt; "down"; dn

KEY(1) STOP
PRINT "second "; INPUT$(14)
DO
  k$ = INKEY$
LOOP UNTIL k$ = "!"
PRINT "F1 while stopped"; f1
KEY(1) ON
PRINT "F1 after KEY(1) ON"; f1

KEY 2, "hi"
PRINT "third "; INPUT$(14)
INPUT "typed"; t$
PRINT "t$ = "; t$

KEY(11) OFF
PRINT "fourth "; INPUT$(14)
r$ = INPUT$(4)
FOR i = 1 TO LEN(r$): PRINT ASC(MID$(r$, i, 1));: NEXT
PRINT ASC(INPUT$(1))

CLEAR
PRINT "fifth "; INPUT$(14)
k$ = INPUT$(2)
PRINT "F1 after CLEAR:"; ASC(k$); ASC(MID$(k$, 2)); f1
END

HelpKey: f1 = f1 + 1: RETURN
UpKey: up = up + 1: RETURN
LeftKey: lft = lft + 1: RETURN
RightKey: rgt = rgt + 1: RETURN
DownKey: dn = dn + 1: RETURN
