// The timer trap's statements: ON TIMER(n) GOSUB line and TIMER ON, OFF, STOP.
#include "basc/parser/parser_internal.h"

void parse_on_timer(Parser& p, Statement& s) {
  s.kind = StatementKind::ON_TIMER;
  if (!expect_symbol(p, '(')) return;
  ExprPtr seconds = parse_expression(p);
  if (!seconds) return;
  s.args.push_back(std::move(seconds));
  if (!expect_symbol(p, ')') || !expect_keyword(p, KW_GOSUB)) return;
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_timer_switch(Parser& p, Statement& s) {
  s.kind = StatementKind::TIMER_SWITCH;
  if (p.at_keyword(KW_ON) || p.at_keyword(KW_OFF) || p.at_keyword(KW_STOP)) {
    s.keyword = p.next().keyword;
    return;
  }
  parse_expected(p, "ON, OFF or STOP");
}
