1 ' pcbasic
10 ' Arrays: DIM of one and more dimensions, an array used without DIM (0 to 10), string
20 ' arrays, OPTION BASE.
30 OPTION BASE 1
40 DIM A(3), M(2, 3), N$(2)
50 FOR I = 1 TO 3: A(I) = I * 1.5: NEXT
60 FOR I = 1 TO 2: FOR J = 1 TO 3: M(I, J) = I * 10 + J: NEXT J, I
70 PRINT A(1); A(2); A(3)
80 FOR I = 1 TO 2: FOR J = 1 TO 3: PRINT M(I, J);: NEXT J: PRINT: NEXT I
90 N$(1) = "first": N$(2) = N$(1) + " and second": PRINT N$(2)
100 FOR I = 1 TO 10: U(I) = I * I: NEXT: PRINT U(10); U(1)
110 PRINT V$(5); "|"; V(7)
120 DIM S(100): S(100) = 5: PRINT S(100) + S(1)
130 K = 2: DIM T%(K * 3): T%(6) = 32767: PRINT T%(6)
140 W(2, 2, 2) = 8: PRINT W(2, 2, 2)
