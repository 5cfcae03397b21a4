' DIM with lower and upper bounds, negative ones, and more dimensions than two.
DIM A(-3 TO 3), G(1 TO 2, 10 TO 11, 5), W$(2 TO 4)
FOR I = -3 TO 3: A(I) = I * I: NEXT
FOR I = -3 TO 3: PRINT A(I);: NEXT: PRINT
G(2, 11, 5) = 7: G(1, 10, 0) = 1: PRINT G(2, 11, 5) + G(1, 10, 0)
W$(4) = "four": PRINT W$(4); LEN(W$(2))
N = 5: DIM D(N * 2): D(10) = 1: PRINT D(10)
