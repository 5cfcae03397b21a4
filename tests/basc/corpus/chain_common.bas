' args: alpha beta
' chains: chain_next
' CHAIN hands the screen, COMMAND$, the keys typed ahead and the blank COMMON's values
' (matched by position and type) to the next program.
DEFINT I-N
COMMON SHARED count, total&, ratio!, exact#, who$, table(), names$(), grid#()
COMMON /local/ notsent
DIM table(1 TO 3), names$(2), grid#(1, 2)
COLOR 14
PRINT "First program, arguments: "; COMMAND$
INPUT "Your name"; who$
count = -7: total& = 123456: ratio! = 1.5: exact# = 1 / 3: notsent = 99
FOR i = 1 TO 3: table(i) = i * i: NEXT
names$(0) = "zero": names$(2) = "two"
grid#(1, 2) = 2.25
OPEN "left.txt" FOR OUTPUT AS #1
PRINT #1, "written before the CHAIN"
CHAIN "chain_next"
PRINT "never printed"
