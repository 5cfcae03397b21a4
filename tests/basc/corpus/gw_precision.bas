1 ' pcbasic
2 ' dialect: gw
10 PRINT SQR(4#); 2# ^ 3; ATN(1#) * 4; 10# / 4
20 ' GW-BASIC's SQR and ^ are SINGLE even for DOUBLE arguments.
30 A# = SQR(2#): PRINT A# > 1.414213 AND A# < 1.414215
