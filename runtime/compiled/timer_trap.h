// ON TIMER(n) GOSUB and TIMER ON, OFF, STOP on the timer table's first record (the timer
// of ON TIMER without a number).
// Program thread only.
#pragma once

#include <cstdint>

// ON TIMER(seconds) GOSUB: the record's interval and handler (a number the compiled
// program gives, 1 and up); its state stays as TIMER last set it. Seconds out of 1 to
// 86400 are error 5.
void on_timer_set(double seconds, int32_t handler);
// TIMER ON (1), OFF (0), STOP (2).
void timer_statement(uint8_t state);
// RUN and CLEAR: the timer trap off, without a handler, nothing fired kept.
void timer_trap_reset();
