// The trap statements: ON TIMER(n) GOSUB line and TIMER ON, OFF, STOP; ON KEY(n) GOSUB line,
// KEY(n) ON, OFF, STOP and KEY n, text$.
#include "basc/parser/parser_internal.h"

// Parses the timer and key trap statements into a Statement: the interval or key number goes to
// args, the GOSUB target to jumps, and ON, OFF or STOP to keyword. Each function returns at the
// first error, leaving the statement partly filled.
void parse_on_timer(Parser& p, Statement& s) {
  s.kind = StatementKind::ON_TIMER;
  if (!expect_symbol(p, '(')) return;
  ExprPtr seconds = parse_expression(p);
  if (!seconds) return;
  s.args.push_back(std::move(seconds));
  if (!expect_symbol(p, ')') || !expect_keyword(p, KW_GOSUB)) return;
  LabelRef target;
  // The target is added only when the label parses, so a failed reference leaves jumps empty.
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_timer_switch(Parser& p, Statement& s) {
  s.kind = StatementKind::TIMER_SWITCH;
  if (p.at_keyword(KW_ON) || p.at_keyword(KW_OFF) || p.at_keyword(KW_STOP)) {
    // next() returns the current token before advancing, so this is the keyword just matched.
    s.keyword = p.next().keyword;
    return;
  }
  parse_expected(p, "ON, OFF or STOP");
}

namespace {

// "(n)" after KEY, into the statement's first argument.
bool parse_key_number(Parser& p, Statement& s) {
  if (!expect_symbol(p, '(')) return false;
  ExprPtr key = parse_expression(p);
  if (!key) return false;
  s.args.push_back(std::move(key));
  return expect_symbol(p, ')');
}

}  // namespace

void parse_on_key(Parser& p, Statement& s) {
  s.kind = StatementKind::ON_KEY;
  if (!parse_key_number(p, s) || !expect_keyword(p, KW_GOSUB)) return;
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_key_trap(Parser& p, Statement& s) {
  // A parenthesis right after KEY selects KEY(n) ON, OFF or STOP; anything else is read as KEY n,
  // text$.
  if (p.at_symbol('(')) {
    s.kind = StatementKind::KEY_SWITCH;
    if (!parse_key_number(p, s)) return;
    if (p.at_keyword(KW_ON) || p.at_keyword(KW_OFF) || p.at_keyword(KW_STOP)) {
      s.keyword = p.next().keyword;
      return;
    }
    parse_expected(p, "ON, OFF or STOP");
    return;
  }
  s.kind = StatementKind::KEY_DEFINE;
  ExprPtr key = parse_expression(p);
  if (!key) return;
  s.args.push_back(std::move(key));
  if (!expect_symbol(p, ',')) return;
  ExprPtr text = parse_expression(p);
  if (text) s.args.push_back(std::move(text));
}
