' Nested records and arrays of records, passed to SUBs and FUNCTIONs by reference; whole
' records assigned; records local to a SUB, shared with DIM SHARED, and in a REDIM array.
DECLARE SUB Shift (p AS Coord, dx AS INTEGER, dy AS INTEGER)
DECLARE SUB Show (s AS Segment)
DECLARE FUNCTION Span# (s AS Segment)
DECLARE SUB ShiftAll (items() AS Segment, dx AS INTEGER)
TYPE Coord
  X AS INTEGER
  Y AS INTEGER
END TYPE
TYPE Segment
  Label AS STRING * 4
  Start AS Coord
  Finish AS Coord
  Weight AS DOUBLE
END TYPE
DIM SHARED origin AS Coord
DIM segs(1 TO 3) AS Segment
DIM one AS Segment
PRINT "sizes:"; LEN(origin); LEN(one)
origin.X = 1: origin.Y = 2
FOR i% = 1 TO 3
  segs(i%).Label = "L" + LTRIM$(STR$(i%))
  segs(i%).Start = origin
  segs(i%).Finish.X = origin.X + 3 * i%
  segs(i%).Finish.Y = origin.Y + 4 * i%
  segs(i%).Weight = i% / 4
NEXT
Shift segs(2).Start, 10, 20
CALL ShiftAll(segs(), 100)
FOR i% = 1 TO 3
  Show segs(i%)
  PRINT USING "##.##"; Span#(segs(i%))
NEXT
one = segs(3)
one.Label = "copy-of-3"
segs(3).Finish.X = 0
Show one
Show segs(3)
PRINT "origin:"; origin.X; origin.Y
REDIM more(2) AS Segment
more(2) = one
PRINT more(2).Label; more(2).Finish.X; UBOUND(more); more(1).Finish.X
END

SUB Shift (p AS Coord, dx AS INTEGER, dy AS INTEGER)
  p.X = p.X + dx
  p.Y = p.Y + dy
END SUB

SUB Show (s AS Segment)
  DIM copy AS Segment
  copy = s
  PRINT copy.Label; ":"; copy.Start.X; copy.Start.Y; "to"; copy.Finish.X; copy.Finish.Y; "weight"; copy.Weight
END SUB

FUNCTION Span# (s AS Segment)
  dx# = s.Finish.X - s.Start.X
  dy# = s.Finish.Y - s.Start.Y
  Span# = SQR(dx# * dx# + dy# * dy#)
END FUNCTION

SUB ShiftAll (items() AS Segment, dx AS INTEGER)
  FOR k% = LBOUND(items) TO UBOUND(items)
    items(k%).Start.X = items(k%).Start.X + dx
    items(k%).Finish.X = items(k%).Finish.X + dx
  NEXT
  origin.X = origin.X + 1
END SUB
