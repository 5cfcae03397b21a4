' An inventory kept in a RANDOM file of records: items added from DATA and from the keys,
' one changed in place, then the file listed record by record.
TYPE Item
  Code AS INTEGER
  Title AS STRING * 12
  Count AS LONG
  Price AS SINGLE
END TYPE
DIM stock AS Item
PRINT "record length:"; LEN(stock)
OPEN "STOCK.DAT" FOR RANDOM AS #1 LEN = LEN(stock)
FOR i% = 1 TO 3
  READ stock.Code, stock.Title, stock.Count, stock.Price
  PUT #1, i%, stock
NEXT
DATA 101, "Hammer", 12, 9.5
DATA 102, "Screwdriver set", 40, 14.25
DATA 103, "Saw", 7, 22
INPUT "code, name, count, price"; stock.Code, stock.Title, stock.Count, stock.Price
PUT #1, LOF(1) \ LEN(stock) + 1, stock
' Record 2 sells five.
GET #1, 2, stock
stock.Count = stock.Count - 5
PUT #1, 2, stock
PRINT "records:"; LOF(1) \ LEN(stock)
FOR i% = 1 TO LOF(1) \ LEN(stock)
  GET #1, i%, stock
  PRINT stock.Code; "["; stock.Title; "]"; stock.Count; stock.Price
NEXT
total& = 0
SEEK #1, 1
DO WHILE NOT EOF(1)
  GET #1, , stock
  IF NOT EOF(1) THEN total& = total& + stock.Count
LOOP
PRINT "items in stock:"; total&
CLOSE #1
