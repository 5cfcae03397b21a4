' SCREEN() reads a cell back (its character, or its attribute), PCOPY copies a text page,
' and ENVIRON changes the environment that ENVIRON$ reads.
COLOR 14, 1: PRINT "AB";: COLOR 7, 0: PRINT " plain"
PRINT SCREEN(1, 1); SCREEN(1, 2); SCREEN(1, 1, 1); SCREEN(1, 4); SCREEN(1, 4, 1); SCREEN(25, 80)
' Page 1 gets page 0's cells; writing there leaves page 0 alone.
PCOPY 0, 1
SCREEN , , 1, 0
c1 = SCREEN(1, 1): c2 = SCREEN(2, 2)
LOCATE 1, 1: PRINT "Z";
c3 = SCREEN(1, 1)
SCREEN , , 0, 0
PRINT c1; c2; c3; SCREEN(1, 1)
ENVIRON "basc_corpus_name=hello world"
PRINT ENVIRON$("BASC_CORPUS_NAME"); "|"; ENVIRON$("basc_corpus_name"); "|"
ENVIRON "BASC_CORPUS_NAME="
PRINT LEN(ENVIRON$("BASC_CORPUS_NAME")); LEN(ENVIRON$(1)) > 0
ENVIRON "BASC_CORPUS_OTHER is a blank"
PRINT ENVIRON$("BASC_CORPUS_OTHER")
PRINT SCREEN(26, 1)
