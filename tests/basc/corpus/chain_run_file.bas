' chains: chain_again
' RUN "program" starts another program: no COMMON goes across; CHAIN or RUN to a program
' that does not exist is error 53.
COMMON n
ON ERROR GOTO missing
n = 5
CHAIN "no_such_program"
RUN "no_such_program.bas"
PRINT "now RUN"
RUN "CHAIN_AGAIN.BAS"
missing:
PRINT "error"; ERR; "at line"; ERL
RESUME NEXT
