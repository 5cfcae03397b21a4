' args: first second
' COMMAND$ holds the program's arguments.
PRINT "["; COMMAND$; "]"
