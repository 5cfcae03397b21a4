' error: resume_without_error
' RESUME with no error being handled is error 20.
PRINT "before"
RESUME NEXT
PRINT "not printed"
