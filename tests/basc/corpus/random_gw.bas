1 ' pcbasic
2 ' dialect: gw
10 ' GW-BASIC's RND, shown as the generator's 24-bit states (RND * 2^24, which the two print
20 ' alike): its sequence without RANDOMIZE, RND(0), RND of a negative number, RANDOMIZE
30 ' with several seeds, and dice from it.
40 DEF FNS(X) = INT(X * 16777216#)
50 FOR I = 1 TO 6: PRINT FNS(RND);: NEXT: PRINT
60 PRINT FNS(RND(0)); FNS(RND(1)); FNS(RND(0))
70 PRINT FNS(RND(-1)); FNS(RND(-1)); FNS(RND); FNS(RND(-2.5)); FNS(RND)
80 RANDOMIZE 7: PRINT FNS(RND); FNS(RND)
90 RANDOMIZE -3: PRINT FNS(RND); FNS(RND)
100 RANDOMIZE 1000.5: PRINT FNS(RND); FNS(RND)
110 FOR I = 1 TO 10: PRINT INT(RND * 6) + 1;: NEXT: PRINT
120 PRINT FNS(RND) - FNS(RND)
