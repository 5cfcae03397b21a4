// Statements that direct the flow: IF (one-line and block), GOTO, GOSUB, RETURN, ON,
// FOR/NEXT, WHILE/WEND, DO/LOOP, EXIT, SELECT CASE, and END in its forms.
#include "basc/parser/parser_internal.h"

bool parse_label_ref(Parser& p, LabelRef& out) {
  const Token& t = p.peek();
  // The position is recorded before the checks, so it is set even when the token is rejected.
  out.at = t.at;
  // Only a plain decimal integer counts as a line number: "100" is accepted, while "100!", "&H64",
  // "1E2" and "10.0" are all rejected.
  if (t.kind == TokenKind::NUMBER && t.number.radix == 10 && !t.number.has_point && !t.number.exponent &&
      !t.number.suffix && !t.number.integer_overflow) {
    out.number = int64_t(t.number.integer);
    p.next();
    return true;
  }
  // A label is a suffix-less name; "X%" reaches the error below.
  if (t.kind == TokenKind::NAME && t.suffix == 0) {
    out.name = t.text;
    p.next();
    return true;
  }
  parse_expected(p, "a line number or label");
  return false;
}

namespace {

// THEN or ELSE followed by a line number: an implied GOTO.
bool parse_branch(Parser& p, std::vector<Statement>& part) {
  // A number after THEN or ELSE becomes a GOTO statement of its own, so "IF A THEN 100" produces
  // the same then_part as "IF A THEN GOTO 100".
  if (p.peek().kind == TokenKind::NUMBER) {
    Statement g;
    g.kind = StatementKind::GOTO;
    g.at = p.peek().at;
    LabelRef target;
    if (!parse_label_ref(p, target)) return false;
    g.jumps.push_back(std::move(target));
    g.text = "GOTO " + std::to_string(g.jumps[0].number);
    part.push_back(std::move(g));
    return true;
  }
  // Any other text is parsed as the statements that make up the branch, and failure is reported
  // through p.failed.
  parse_statement_list(p, part, true);
  return !p.failed;
}

}  // namespace

void parse_if(Parser& p, Statement& s) {
  s.kind = StatementKind::IF;
  ExprPtr condition = parse_expression(p);
  if (!condition) return;
  s.args.push_back(std::move(condition));
  // "IF cond GOTO target" has no THEN; its target may be a label as well as a number, so the
  // statement text below uses the name when the number is negative.
  if (p.accept_keyword(KW_GOTO)) {
    Statement g;
    g.kind = StatementKind::GOTO;
    g.at = p.peek().at;
    LabelRef target;
    if (!parse_label_ref(p, target)) return;
    g.jumps.push_back(std::move(target));
    g.text = "GOTO " + (g.jumps[0].number >= 0 ? std::to_string(g.jumps[0].number) : g.jumps[0].name);
    s.then_part.push_back(std::move(g));
    s.then_jump = true;
  } else {
    if (!expect_keyword(p, KW_THEN)) return;
    // THEN with nothing after it on the line, or only a remark, opens a block IF whose body is on
    // the lines that follow; no ELSE is looked for on this line.
    if (p.peek().kind == TokenKind::END || p.peek().kind == TokenKind::REMARK) {
      s.kind = StatementKind::IF_BLOCK;
      return;
    }
    // then_jump records whether the THEN branch was given as a bare line number, before
    // parse_branch turns it into a GOTO.
    s.then_jump = p.peek().kind == TokenKind::NUMBER;
    if (!parse_branch(p, s.then_part)) return;
  }
  if (p.accept_keyword(KW_ELSE)) parse_branch(p, s.else_part);
}

void parse_elseif(Parser& p, Statement& s) {
  s.kind = StatementKind::ELSEIF;
  ExprPtr condition = parse_expression(p);
  if (!condition) return;
  s.args.push_back(std::move(condition));
  // The result is not checked because nothing follows; a missing THEN is reported and the parse
  // stops through p.failed.
  expect_keyword(p, KW_THEN);
}

void parse_goto(Parser& p, Statement& s) {
  s.kind = StatementKind::GOTO;
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_gosub(Parser& p, Statement& s) {
  s.kind = StatementKind::GOSUB;
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_return(Parser& p, Statement& s) {
  s.kind = StatementKind::RETURN;
  // A bare RETURN leaves jumps empty; "RETURN 100" returns to a given line.
  if (p.at_statement_end()) return;
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_on(Parser& p, Statement& s) {
  // ERROR, TIMER and KEY are consumed here and handled by their own parsers.
  if (p.accept_keyword(KW_ERROR)) {
    parse_on_error(p, s);
    return;
  }
  if (p.accept_keyword(KW_TIMER)) {
    parse_on_timer(p, s);
    return;
  }
  if (p.accept_keyword(KW_KEY)) {
    parse_on_key(p, s);
    return;
  }
  // These keywords are only peeked at, so the name read from the current token gives "ON COM", "ON
  // PEN" and so on; the rest of the statement is skipped.
  if (p.at_keyword(KW_COM) ||
      p.at_keyword(KW_PEN) || p.at_keyword(KW_PLAY) || p.at_keyword(KW_STRIG) || p.at_keyword(KW_UEVENT) ||
      p.at_keyword(KW_SIGNAL)) {
    s.kind = StatementKind::UNSUPPORTED;
    s.keyword = KW_ON;
    s.name = "ON " + std::string(keyword_text(p.peek().keyword));
    while (!p.at_statement_end()) p.next();
    return;
  }
  ExprPtr selector = parse_expression(p);
  if (!selector) return;
  s.args.push_back(std::move(selector));
  if (p.accept_keyword(KW_GOTO)) {
    s.kind = StatementKind::ON_GOTO;
  } else if (p.accept_keyword(KW_GOSUB)) {
    s.kind = StatementKind::ON_GOSUB;
  } else {
    parse_expected(p, "GOTO or GOSUB");
    return;
  }
  // Targets are kept in written order: "ON X GOTO 10, 20, 30" yields three jumps, the first for X
  // = 1.
  for (;;) {
    LabelRef target;
    if (!parse_label_ref(p, target)) return;
    s.jumps.push_back(std::move(target));
    if (!p.accept_symbol(',')) return;
  }
}

void parse_for(Parser& p, Statement& s) {
  s.kind = StatementKind::FOR;
  if (p.peek().kind != TokenKind::NAME) {
    parse_expected(p, "a variable");
    return;
  }
  const Token& t = p.next();
  // The loop variable is stored as a NAME expression in targets, keeping its suffix.
  ExprPtr variable = expr_new(ExprKind::NAME, t.at);
  variable->text = t.text;
  variable->suffix = t.suffix;
  s.targets.push_back(std::move(variable));
  if (!expect_symbol(p, '=')) return;
  ExprPtr start = parse_expression(p);
  if (!start || !expect_keyword(p, KW_TO)) return;
  ExprPtr limit = parse_expression(p);
  if (!limit) return;
  // Start and limit are pushed only after both have parsed.
  s.args.push_back(std::move(start));
  s.args.push_back(std::move(limit));
  if (p.accept_keyword(KW_STEP)) {
    ExprPtr step = parse_expression(p);
    if (!step) return;
    s.args.push_back(std::move(step));
  } else {
    // A null entry stands for an omitted STEP, so a completed FOR always has three args: start,
    // limit, step.
    s.args.push_back(nullptr);
  }
}

void parse_next(Parser& p, Statement& s) {
  s.kind = StatementKind::NEXT;
  // A bare NEXT leaves targets empty; "NEXT J, I" lists the variables in written order.
  if (p.at_statement_end()) return;
  for (;;) {
    if (p.peek().kind != TokenKind::NAME) {
      parse_expected(p, "a variable");
      return;
    }
    const Token& t = p.next();
    ExprPtr variable = expr_new(ExprKind::NAME, t.at);
    variable->text = t.text;
    variable->suffix = t.suffix;
    s.targets.push_back(std::move(variable));
    if (!p.accept_symbol(',')) return;
  }
}

void parse_while(Parser& p, Statement& s) {
  s.kind = StatementKind::WHILE;
  ExprPtr condition = parse_expression(p);
  if (condition) s.args.push_back(std::move(condition));
}

namespace {

// Shared by DO and LOOP. With no WHILE or UNTIL, args stays empty and until is left as it was.
void parse_loop_condition(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_WHILE)) {
    s.until = false;
  } else if (p.accept_keyword(KW_UNTIL)) {
    s.until = true;
  } else {
    if (!p.at_statement_end()) parse_expected(p, "WHILE, UNTIL or end of statement");
    return;
  }
  ExprPtr condition = parse_expression(p);
  if (condition) s.args.push_back(std::move(condition));
}

}  // namespace

void parse_do(Parser& p, Statement& s) {
  s.kind = StatementKind::DO;
  parse_loop_condition(p, s);
}

void parse_loop(Parser& p, Statement& s) {
  s.kind = StatementKind::LOOP;
  parse_loop_condition(p, s);
}

void parse_exit(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_FOR)) {
    s.kind = StatementKind::EXIT_FOR;
  } else if (p.accept_keyword(KW_DO)) {
    s.kind = StatementKind::EXIT_DO;
  } else if (p.accept_keyword(KW_SUB)) {
    s.kind = StatementKind::EXIT_SUB;
  } else if (p.accept_keyword(KW_FUNCTION)) {
    s.kind = StatementKind::EXIT_FUNCTION;
  } else if (p.accept_keyword(KW_DEF)) {
    s.kind = StatementKind::EXIT_DEF;
  } else {
    // The kind is left unchanged here; the error is what callers see.
    parse_expected(p, "FOR, DO, SUB, FUNCTION or DEF");
  }
}

void parse_select(Parser& p, Statement& s) {
  s.kind = StatementKind::SELECT_CASE;
  // SELECT must be followed by CASE.
  if (!expect_keyword(p, KW_CASE)) return;
  ExprPtr selector = parse_expression(p);
  if (selector) s.args.push_back(std::move(selector));
}

void parse_case(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_ELSE)) {
    s.kind = StatementKind::CASE_ELSE;
    return;
  }
  s.kind = StatementKind::CASE;
  for (;;) {
    CaseTest test;
    test.at = p.peek().at;
    // "CASE 1, 3 TO 5, IS > 9" yields a VALUE test, a RANGE test and an IS test with GREATER, in
    // that order.
    if (p.accept_keyword(KW_IS)) {
      test.kind = CaseTestKind::IS;
      const Token& t = p.peek();
      if (t.kind != TokenKind::SYMBOL) {
        parse_expected(p, "a comparison after IS");
        return;
      }
      // Two-character comparisons arrive as the single symbol codes defined by the lexer.
      switch (t.symbol) {
        case '=': test.op = Operator::EQUAL; break;
        case '<': test.op = Operator::LESS; break;
        case '>': test.op = Operator::GREATER; break;
        case SYMBOL_LESS_EQUAL: test.op = Operator::LESS_EQUAL; break;
        case SYMBOL_GREATER_EQUAL: test.op = Operator::GREATER_EQUAL; break;
        case SYMBOL_NOT_EQUAL: test.op = Operator::NOT_EQUAL; break;
        default: parse_expected(p, "a comparison after IS"); return;
      }
      // The comparison token is consumed only after it has mapped to an operator.
      p.next();
      test.first = parse_expression(p);
      if (!test.first) return;
    } else {
      test.first = parse_expression(p);
      if (!test.first) return;
      test.kind = CaseTestKind::VALUE;
      if (p.accept_keyword(KW_TO)) {
        test.kind = CaseTestKind::RANGE;
        test.last = parse_expression(p);
        if (!test.last) return;
      }
    }
    s.cases.push_back(std::move(test));
    if (!p.accept_symbol(',')) return;
  }
}

// Each compound form is tried first; END followed by anything else, or by nothing, is the plain
// END statement.
void parse_end(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_IF)) {
    s.kind = StatementKind::END_IF;
  } else if (p.accept_keyword(KW_SELECT)) {
    s.kind = StatementKind::END_SELECT;
  } else if (p.accept_keyword(KW_SUB)) {
    s.kind = StatementKind::END_SUB;
  } else if (p.accept_keyword(KW_FUNCTION)) {
    s.kind = StatementKind::END_FUNCTION;
  } else if (p.accept_keyword(KW_DEF)) {
    s.kind = StatementKind::END_DEF;
  } else if (p.accept_keyword(KW_TYPE)) {
    s.kind = StatementKind::END_TYPE;  // the checker reports it: no TYPE is open
  } else {
    s.kind = StatementKind::END;
  }
}
