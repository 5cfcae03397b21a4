' An invoice printed with PRINT USING: item names in a fixed width, quantities, prices
' with floating dollars and thousands, a total, and the tax with its sign.
DIM item$(1 TO 5), quantity%(1 TO 5), price!(1 TO 5)
FOR i = 1 TO 5
  READ item$(i), quantity%(i), price!(i)
NEXT i
DATA "Widget", 12, 2.5, "Gear assembly", 3, 149.99, "Bolt", 250, .07
DATA "Flux capacitor", 1, 12345.678, "Spring", 40, .125

row$ = "\            \ ####  $$#,###.##  $$##,###.##"
PRINT "Item            Qty       Price        Amount"
PRINT STRING$(46, "-")
total# = 0
FOR i = 1 TO 5
  amount# = quantity%(i) * CDBL(price!(i))
  total# = total# + amount#
  PRINT USING row$; item$(i); quantity%(i); price!(i); amount#
NEXT i
PRINT STRING$(46, "-")
PRINT USING "Total:" + SPACE$(27) + "$$##,###.##"; total#
PRINT USING "Tax (##.#%):" + SPACE$(21) + "$$##,###.##"; 8.5; total# * .085
PRINT USING "Discount:" + SPACE$(24) + "$$##,###.##-"; -100
PRINT USING "Lines: ##   Largest: &   First letters: !!!!!"; 5; item$(4); item$(1); item$(2); item$(3); item$(4); item$(5)
PRINT USING "As exponents: ###.#^^^^ and ##.##^^^^^"; total#; total#
