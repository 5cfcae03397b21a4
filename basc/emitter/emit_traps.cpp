// The timer trap's statements. Each ON TIMER names its handler by a number (its place among
// the program's ON TIMERs, from 1) that the dispatcher hands back at a statement's end; the
// program's error_site then goes to the handler as a GOSUB from that statement.
#include "basc/emitter/emitter_internal.h"

void emit_trap_statement(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  if (s.kind == StatementKind::ON_TIMER) {
    const std::string seconds = emit_converted(e, *s.args[0], BasicType::DOUBLE);
    if (!s.jumps.empty() && s.jumps[0].target) {
      e.trap_labels.push_back(jump_label(*s.jumps[0].target));
      emit_line(e, "on_timer_set(" + seconds + ", " + std::to_string(e.trap_labels.size()) + ");");
    }
  } else {
    const char* state = s.keyword == KW_ON ? "1" : s.keyword == KW_STOP ? "2" : "0";
    emit_line(e, std::string("timer_statement(") + state + ");");
  }
  emit_epilogue(e, s, retry);
}
