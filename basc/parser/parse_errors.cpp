// The error-handling statements: ON ERROR GOTO, RESUME in its forms, and ERROR n.
#include "basc/parser/parser_internal.h"

void parse_on_error(Parser& p, Statement& s) {
  s.kind = StatementKind::ON_ERROR;
  if (!expect_keyword(p, KW_GOTO)) return;
  LabelRef target;
  if (!parse_label_ref(p, target)) return;
  // GOTO 0 turns the handler off; it never names line 0.
  if (target.number != 0) s.jumps.push_back(std::move(target));
}

void parse_resume(Parser& p, Statement& s) {
  s.kind = StatementKind::RESUME;
  if (p.at_statement_end()) return;
  if (p.accept_keyword(KW_NEXT)) {
    s.keyword = KW_NEXT;
    return;
  }
  LabelRef target;
  if (!parse_label_ref(p, target)) return;
  // RESUME 0 is RESUME: the failing statement again.
  if (target.number != 0) s.jumps.push_back(std::move(target));
}

void parse_error_statement(Parser& p, Statement& s) {
  s.kind = StatementKind::ERROR_RAISE;
  ExprPtr number = parse_expression(p);
  if (number) s.args.push_back(std::move(number));
}
