' The numeric types: suffixes, DEF types, AS, what a constant's form makes it, and
' rounding to even when a value is stored into a whole type.
A% = 2.5: B% = 3.5: C% = -2.5: D% = 2.51
PRINT A%; B%; C%; D%
E& = 100000: PRINT E& * 3; E& \ 7; E& MOD 7
F! = 1 / 3: G# = 1 / 3#: PRINT F!; G#
H# = 1.1: PRINT H#
PRINT 32767; 32768; 2147483647; 2147483648#; 1.23456789; 1D2; 1.5E3
PRINT &HFF; &HFFFF; &H10000; &O17; &777; &HFFFF&
DEFINT I-K
I = 7.5: J = 8.5: PRINT I; J; I / 2
DEFSTR S
S = "text": PRINT S
DIM X AS INTEGER, Y AS STRING, Z AS DOUBLE
X = 9.5: Y = "why": Z = 2 / 3: PRINT X; Y; Z
DEFLNG L
L = 70000: PRINT L * 2
DEFDBL Q
Q = 1 / 3: PRINT Q
DEFSNG Q
Q = 1 / 3: PRINT Q
PRINT CINT(2.5); CINT(3.5); CINT(-2.5); CLNG(2.5); CLNG(-3.5); CSNG(1 / 3#); CDBL(1 / 4)
PRINT INT(2.7); INT(-2.7); FIX(2.7); FIX(-2.7); INT(5); FIX(-5)
PRINT 100 * 327; 1000 * 1000&
