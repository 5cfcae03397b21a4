' Keywords are whole words: names that contain them stay names; keywords are case-blind;
' a keyword with a type suffix is a name.
Printer = 1: total = 2: FORMAT$ = "f": toGo% = 3: Ifs = 4
name$ = "n": date% = 5: If.Then = 6
print Printer; TOTAL; format$; TOGO%; IFS; NAME$; DATE%; if.then
Print "mixed"; : PrInT " case"
A = 1: a = a + 1: PRINT A
