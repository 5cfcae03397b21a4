1 ' pcbasic
2 ' RUN starts the program again with its variables and arrays cleared and its DATA read from
3 ' the start; RUN line starts again at that line, cleared the same way.
10 DATA first, second
15 DIM X(3)
20 RUNS = RUNS + 1
30 READ A$
40 PRINT "run"; RUNS; A$; COUNT; X(1)
50 COUNT = COUNT + 5
60 X(1) = COUNT
70 INPUT "again, from 20, or end"; K$
80 IF K$ = "a" THEN RUN
90 IF K$ = "t" THEN RUN 20
100 PRINT "done"; X(1)
