1 ' dialect: gw
2 ' chains: chain_gw_next
3 ' GW-BASIC: the chained program sees the COMMON variables under their names.
10 COMMON A%, B$, C()
20 DIM C(4): C(4) = 16
30 A% = 300: B$ = "by name": D = 99
40 PRINT "sending"
50 CHAIN "CHAIN_GW_NEXT"
