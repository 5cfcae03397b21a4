' A program that runs off its last line ends as END does.
PRINT "last line"
