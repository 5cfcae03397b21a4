' GET and PUT of a record or a fixed-length string longer than the RANDOM file's record
' length: error 59, caught by the handler; nothing is written.
TYPE Pair
  A AS LONG
  B AS STRING * 8
END TYPE
DIM p AS Pair
DIM f AS STRING * 11
DIM g AS STRING * 10
ON ERROR GOTO Failed
OPEN "SHORT.DAT" FOR RANDOM AS #1 LEN = 10
p.A = 7: p.B = "seven"
PUT #1, 1, p
PRINT "after PUT"
GET #1, 1, p
PRINT "after GET"; p.A
PUT #1, 1, f
g = "0123456789"
PUT #1, 2, g
PRINT "length:"; LOF(1)
CLOSE
END
Failed:
PRINT "error"; ERR
RESUME NEXT
