' BINARY and RANDOM files: GET and PUT of numbers and strings, SEEK, LOC, LOF, EOF.
OPEN "DATA.BIN" FOR BINARY AS #1
small% = -2: big& = 100000: near! = 3.5: wide# = -0.125: text$ = "BASIC"
PUT #1, , small%
PUT #1, , big&
PUT #1, , near!
PUT #1, , wide#
PUT #1, , text$
PRINT "written:"; LOF(1); "bytes, at"; LOC(1); "next"; SEEK(1)
SEEK #1, 3
GET #1, , big&
PRINT "long at 3:"; big&
GET #1, 1, small%
PRINT "integer at 1:"; small%; "then LOC"; LOC(1)
text$ = SPACE$(5)
GET #1, 19, text$
PRINT "text at 19: "; text$; " EOF"; EOF(1)
GET #1, , small%
PRINT "past the end:"; small%; "EOF"; EOF(1)
PUT #1, 1, text$
CLOSE #1
OPEN "PEOPLE.DAT" FOR RANDOM AS #2 LEN = 16
FOR record% = 1 TO 3
  READ who$
  PUT #2, record%, who$
NEXT
DATA "Ada", "Grace", "Linus"
PRINT "records:"; LOF(2) \ 16; "LOC"; LOC(2)
GET #2, 2, who$
PRINT "record 2: "; who$; " LOC"; LOC(2); "SEEK"; SEEK(2)
age% = 36
PUT #2, 5, age%
GET #2, 4, age%
PRINT "record 4 (never written):"; age%
GET #2, 5, age%
PRINT "record 5:"; age%; "length"; LOF(2)
CLOSE
