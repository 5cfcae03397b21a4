1 ' pcbasic
10 ' Operators, precedence and the types of their results.
20 PRINT 7 + 2, 7 - 2, 7 * 2, 7 / 2, 7 \ 2
30 PRINT 7 MOD 2, -7 MOD 2, 7 MOD -2, -7 \ 2, 2 ^ 10
40 PRINT -2 ^ 2, 2 ^ 3 ^ 2, 2 ^ -1, (-2) ^ 3, 10 - 2 - 3
50 PRINT 2 + 3 * 4, (2 + 3) * 4, 12 / 4 / 3, 100 \ 7 \ 2, 17 MOD 5 * 2
60 PRINT 5 = 5, 5 <> 5, 3 < 4, 3 > 4, 3 <= 3, 3 >= 4
70 PRINT NOT 0, NOT -1, NOT 5, 12 AND 10, 12 OR 3, 12 XOR 10
80 PRINT 5 EQV 3, 5 IMP 3, 1 < 2 AND 2 < 3, NOT 1 = 2
90 PRINT "abc" < "abd", "abc" = "abc", "b" > "abc", "" < "a", "A" < "a"
100 PRINT "con" + "cat" + "enation"
110 A% = 100: B% = 7: PRINT A% \ B%, A% MOD B%, A% / B%
130 D# = 1 / 4: PRINT D#, D# * 4, 0.1# + 0.2#
140 PRINT 3 + -2, 3 - -2, -(-3), +5
150 PRINT 1 + 2 = 3, 2 * 3 <> 6
