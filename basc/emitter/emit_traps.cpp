// The trap statements, of the timer and of the keys. Each ON TIMER and ON KEY names its
// handler by a number (its place among the program's ON TIMERs and ON KEYs, from 1) that the
// dispatcher hands back at a statement's end; the program's trap handler routine then goes
// to the handler as a GOSUB from that statement. KEY n, text$ defines a key.
#include "basc/emitter/emitter_internal.h"

namespace {

// The run-time's state of a trap for ON, OFF and STOP.
std::string switch_state(const Statement& s) { return s.keyword == KW_ON ? "1" : s.keyword == KW_STOP ? "2" : "0"; }

}  // namespace

void emit_trap_statement(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  if (s.kind == StatementKind::ON_TIMER) {
    const std::string seconds = emit_converted(e, *s.args[0], BasicType::DOUBLE);
    if (!s.jumps.empty() && s.jumps[0].target) {
      e.trap_labels.push_back(jump_label(*s.jumps[0].target));
      emit_line(e, "on_timer_set(" + seconds + ", " + std::to_string(e.trap_labels.size()) + ");");
    }
  } else if (s.kind == StatementKind::ON_KEY) {
    const std::string key = emit_argument(e, *s.args[0]);
    if (!s.jumps.empty() && s.jumps[0].target) {
      e.trap_labels.push_back(jump_label(*s.jumps[0].target));
      emit_line(e, "key_trap_handler_set(" + key + ", " + std::to_string(e.trap_labels.size()) + ");");
    }
  } else if (s.kind == StatementKind::KEY_SWITCH) {
    emit_line(e, "key_trap_switch(" + emit_argument(e, *s.args[0]) + ", " + switch_state(s) + ");");
  } else if (s.kind == StatementKind::KEY_DEFINE) {
    emit_line(e, "key_define(" + emit_argument(e, *s.args[0]) + ", " + emit_expression(e, *s.args[1]) + ");");
  } else {
    emit_line(e, "timer_statement(" + switch_state(s) + ");");
  }
  emit_epilogue(e, s, retry);
}
