' chains: chain_strings
' A COMMON list whose types differ from the sender's: Type mismatch in the new program.
COMMON a, b
a = 1: b = 2
PRINT "sending"
CHAIN "chain_strings"
