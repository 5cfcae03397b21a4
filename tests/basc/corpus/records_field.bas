' FIELD in QBasic's dialect: a record buffer moved by GET and PUT without a variable, LSET
' and RSET on the buffer's strings, on fixed-length strings and on record fields, numbers
' in IEEE form through MKI$, MKL$, MKS$, MKD$ and back; FIELD past the record length.
TYPE Tag
  Code AS STRING * 5
END TYPE
DIM t AS Tag, f AS STRING * 6
ON ERROR GOTO Failed
OPEN "SCORES.DAT" FOR RANDOM AS #3 LEN = 24
FIELD #3, 10 AS who$, 2 AS level$, 4 AS points$, 8 AS ratio$
FOR i% = 1 TO 2
  READ n$, l%, p&, r#
  LSET who$ = n$: LSET level$ = MKI$(l%): LSET points$ = MKL$(p&): LSET ratio$ = MKD$(r#)
  PUT #3
NEXT
DATA "Ilona", 3, 123456, 0.1
DATA "Bartholomew", -12, -70000, 0.0025
GET #3, 1
PRINT who$; CVI(level$); CVL(points$); CVD(ratio$); LEN(ratio$)
GET #3
PRINT who$; CVI(level$); CVL(points$); CVD(ratio$); LOC(3)
who$ = "untied"
GET #3, 1
PRINT who$; " "; LEN(who$)
PRINT ASC(MKS$(1)); ASC(MID$(MKS$(1), 3)); ASC(MID$(MKS$(1), 4)); CVS(MKS$(-1.5))
LSET f = "ab": RSET t.Code = "xy"
PRINT "["; f; "] ["; t.Code; "]"
RSET f = "1234567": LSET t.Code = "verylong"
PRINT "["; f; "] ["; t.Code; "]"
PRINT CVI("A")
FIELD #3, 20 AS a$, 5 AS b$
CLOSE
END
Failed:
PRINT "error"; ERR
RESUME NEXT
