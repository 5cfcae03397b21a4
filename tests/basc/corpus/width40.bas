' WIDTH 40 rebuilds a 40-column screen: what was printed goes, and lines wrap at the new edge.
PRINT "before"
WIDTH 40
PRINT STRING$(45, "x")
PRINT "row"; CSRLIN, "zone"
