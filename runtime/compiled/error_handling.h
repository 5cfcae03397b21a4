// What ON ERROR, RESUME, ERROR, ERR and ERL need at run time. A compiled program that has
// an error handler numbers every statement that can fail (its site); when an error is
// serviced with a handler on, the run-time enters the program again (HandlerEntry), which
// marks the handler's jump, and the failing statement's epilogue then hands its site to the
// program, which goes on at the handler. RESUME goes back to the site kept here.
// Program thread only.
#pragma once

#include <cstdint>

// Program thread only: set by error_handler_begin (the program's entry for a handler),
// taken by the failing statement's epilogue through error_handler_taken.
extern int32_t HandlerJump;
// Program thread only: the site of the statement whose error the handler is serving
// (written by the compiled program when it goes to the handler, read by RESUME).
extern int32_t ResumeSite;

// The program's entry with HandlerEntry set: clears it, marks the handler running and its
// jump pending (the statement being serviced then goes to the handler).
void error_handler_begin();
// True once after error_handler_begin: the statement now ending must go to the handler.
bool error_handler_taken();

// ON ERROR GOTO (on = 1) and ON ERROR GOTO 0 (on = 0). Turning the handler off while it
// runs reports the error it was serving as unhandled, at the line where it happened.
void on_error_goto(int32_t on);

// RUN: no handler on and none running, ERR 0, as at the program's start.
void error_handler_reset();

// RESUME's test: true when the handler may resume (it is running and nothing is pending),
// and then the handler is over and ERR is 0 again. Outside a handler it raises error 20
// (RESUME without error); with `trappable` false that error bypasses the handler, as
// GW-BASIC reports it.
bool error_resume(bool trappable);

// ERROR n: n from 1 to 255 is raised as an ordinary error (one without a message is
// "Unprintable error"); any other n is error 5.
void error_statement(int32_t number);

// A statement of a SUB or FUNCTION that fails with a handler on runs the handler (in the
// module's code) as a nested run of the program from inside the procedure's frame; a
// RESUME of that error ends the nested run with one of these answers, and the procedure's
// statement goes on accordingly: run again, go on after it, or leave the procedure.
constexpr int32_t RESUME_RETRY = -2;
constexpr int32_t RESUME_NEXT = -3;
constexpr int32_t RESUME_LEAVE = -4;

// A RESUME to a line of the module's code while the error it serves happened inside a SUB
// or FUNCTION: the procedures' frames between are left first, each through its own exit
// (its locals given back). Meanwhile a pending error that no number names keeps every
// operation of the abandoned statements inert, and EventFlag takes each statement's end to
// its site, where a procedure's exits and the module's goes on at the RESUME's line.
// Program thread only: set by procedure_unwind_begin, cleared by procedure_unwind_end.
extern int32_t ProcedureUnwind;
// The pending "error" of the frames being left; never a BASIC error number.
constexpr int32_t PROCEDURE_UNWIND_PENDING = -1;
void procedure_unwind_begin();
// At a module statement's site: true when the frames have been left (the program then goes
// on at the RESUME's line); nothing is pending afterwards.
bool procedure_unwind_end();

// The end of the program's text while a handler runs without having resumed: error 19 (No
// RESUME) at `source_line`, serviced as unhandled, before the program ends.
void error_no_resume_check(int32_t source_line);
