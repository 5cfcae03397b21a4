1 ' pcbasic
2 ' dialect: gw
10 ' GW-BASIC's RND printed as GW-BASIC prints numbers: a fresh run's sequence, then after
20 ' RANDOMIZE, with a sum and a product of them.
30 FOR I = 1 TO 12: PRINT RND;: NEXT: PRINT
40 RANDOMIZE 99
50 FOR I = 1 TO 12: PRINT RND;: NEXT: PRINT
60 A = RND: B = RND: PRINT A + B; A * 100; INT(A * 1000) / 1000; STR$(B)
