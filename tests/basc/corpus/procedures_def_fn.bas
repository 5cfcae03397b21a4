' DEF FN over several lines: statements in its body, EXIT DEF, its value by assignment,
' module variables seen from it, and its parameters its own.
DEF FNClamp (v, lo, hi)
  FNClamp = v
  IF v < lo THEN FNClamp = lo: EXIT DEF
  IF v > hi THEN FNClamp = hi
END DEF
DEF FNRepeat$ (t$, n%)
  r$ = ""
  FOR k% = 1 TO n%
    r$ = r$ + t$
  NEXT
  t$ = "changed"
  FNRepeat$ = r$
END DEF
DEF FNNothing
  times = times + 1
END DEF
PRINT FNClamp(5, 1, 10); FNClamp(-3, 1, 10); FNClamp(42, 1, 10)
w$ = "ab"
PRINT FNRepeat$(w$, 3); " "; w$; " "; r$
PRINT FNNothing; FNNothing; times
PRINT "DONE"
