' Guess the number: a small program to try basc with.
'   build/default/basc/basc examples/guess.bas && examples/guess
RANDOMIZE TIMER
Secret = INT(RND * 100) + 1
PRINT "I am thinking of a number from 1 to 100."
DO
  INPUT "Your guess"; Guess
  Tries = Tries + 1
  IF Guess < Secret THEN
    PRINT "Higher."
  ELSEIF Guess > Secret THEN
    PRINT "Lower."
  END IF
LOOP UNTIL Guess = Secret
PRINT "Right! You needed"; Tries; "tries."
