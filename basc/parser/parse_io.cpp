// Statements of the screen and the keyboard: PRINT, INPUT, LINE INPUT, CLS, COLOR, LOCATE,
// SCREEN, WIDTH, VIEW PRINT, SLEEP, KEY ON/OFF/LIST, and KILL and CLEAR.
#include "basc/parser/parser_internal.h"

namespace {

// Arguments that may each be left out: "LOCATE , 5", "COLOR , 1". Up to `most` of them.
void parse_optional_arguments(Parser& p, Statement& s, size_t most) {
  // With nothing after the keyword, args stays empty.
  if (p.at_statement_end()) return;
  for (;;) {
    // An omitted argument is stored as null so the later ones keep their positions: COLOR , 1
    // gives {null, 1}.
    if (p.at_symbol(',')) {
      s.args.push_back(nullptr);
    } else {
      ExprPtr e = parse_expression(p);
      if (!e) return;
      s.args.push_back(std::move(e));
    }
    if (!p.accept_symbol(',')) break;
    // This is tested after the comma is consumed, because a comma promises another argument: with
    // most 1, "CLS 1," fails here.
    if (s.args.size() >= most) {
      parse_error(p, p.peek().at, "too many arguments");
      return;
    }
    // A trailing comma adds a null for the empty last argument: "LOCATE 5," gives {5, null}.
    if (p.at_statement_end()) {
      s.args.push_back(nullptr);
      break;
    }
  }
  if (s.args.size() > most) parse_error(p, s.at, "too many arguments");
}

// The prompt of INPUT and LINE INPUT, when a string literal followed by ; or , comes first.
void parse_prompt(Parser& p, Statement& s) {
  // A ';' directly after INPUT sets keep_cursor and is consumed before the prompt is looked for.
  if (p.accept_symbol(';')) s.keep_cursor = true;
  // Two tokens of look-ahead: only a string literal followed at once by ';' or ',' is taken as the
  // prompt.
  if (p.peek().kind == TokenKind::STRING && p.peek(1).kind == TokenKind::SYMBOL &&
      (p.peek(1).symbol == ';' || p.peek(1).symbol == ',')) {
    ExprPtr prompt = expr_new(ExprKind::STRING, p.peek().at);
    prompt->text = p.next().text;
    // A ';' after the prompt sets prompt_question, and a ',' clears it.
    s.prompt_question = p.next().symbol == ';';
    s.args.push_back(std::move(prompt));
  } else {
    // args[0] is the prompt slot in either case, null when there is no prompt.
    s.args.push_back(nullptr);
  }
}

// PRINT USING format; items: the items are separated by `;` or `,` (the same here: the
// format places them), and at least one is given.
void parse_print_using(Parser& p, Statement& s) {
  ExprPtr format = parse_expression(p);
  if (!format) return;
  s.args.push_back(std::move(format));
  if (!expect_symbol(p, ';')) return;
  for (;;) {
    ExprPtr e = parse_expression(p);
    if (!e) return;
    s.print.push_back({PrintItemKind::EXPRESSION, e->at, std::move(e)});
    const Token& t = p.peek();
    // Each separator becomes a print item of its own. A separator at the end of the statement
    // stops the list but is kept, so "PRINT USING f; x;" ends with a SEMICOLON item.
    if (!(t.kind == TokenKind::SYMBOL && (t.symbol == ';' || t.symbol == ','))) break;
    s.print.push_back({t.symbol == ';' ? PrintItemKind::SEMICOLON : PrintItemKind::COMMA, t.at, nullptr});
    p.next();
    if (p.at_statement_end()) break;
  }
}

}  // namespace

void parse_print(Parser& p, Statement& s) {
  s.kind = StatementKind::PRINT;
  if (p.at_symbol('#') && !parse_file_prefix(p, s)) return;
  if (p.accept_keyword(KW_USING)) {
    parse_print_using(p, s);
    return;
  }
  // Separators, TAB(...), SPC(...) and expressions become items in source order. Expressions need
  // no separator between them: "PRINT a b" gives two EXPRESSION items.
  while (!p.at_statement_end()) {
    const Token& t = p.peek();
    if (t.kind == TokenKind::SYMBOL && (t.symbol == ';' || t.symbol == ',')) {
      s.print.push_back({t.symbol == ';' ? PrintItemKind::SEMICOLON : PrintItemKind::COMMA, t.at, nullptr});
      p.next();
      continue;
    }
    // TAB and SPC need parentheses around exactly one expression.
    if (t.kind == TokenKind::KEYWORD && (t.keyword == KW_TAB || t.keyword == KW_SPC)) {
      PrintItem item{t.keyword == KW_TAB ? PrintItemKind::TAB : PrintItemKind::SPC, t.at, nullptr};
      p.next();
      if (!expect_symbol(p, '(')) return;
      item.value = parse_expression(p);
      if (!item.value || !expect_symbol(p, ')')) return;
      s.print.push_back(std::move(item));
      continue;
    }
    ExprPtr e = parse_expression(p);
    if (!e) return;
    s.print.push_back({PrintItemKind::EXPRESSION, e->at, std::move(e)});
  }
}

void parse_input(Parser& p, Statement& s) {
  s.kind = StatementKind::INPUT;
  if (p.at_symbol('#')) {
    if (!parse_file_prefix(p, s)) return;
    // A null is pushed so that args[0] still means the prompt, as in the keyboard form.
    s.args.push_back(nullptr);  // no prompt
  } else {
    parse_prompt(p, s);
  }
  // At least one target is required, and targets are separated only by commas.
  for (;;) {
    ExprPtr target = parse_target(p);
    if (!target) return;
    s.targets.push_back(std::move(target));
    if (!p.accept_symbol(',')) break;
  }
}

void parse_line_input(Parser& p, Statement& s) {
  s.kind = StatementKind::LINE_INPUT;
  // statement_dispatch reaches here from its LINE branch after marking the statement UNSUPPORTED
  // with keyword LINE and its name, so kind, keyword and name are all reset here.
  s.keyword = KW_NONE;
  s.name.clear();
  if (!expect_keyword(p, KW_INPUT)) return;
  if (p.at_symbol('#')) {
    if (!parse_file_prefix(p, s)) return;
    s.args.push_back(nullptr);  // no prompt
  } else {
    parse_prompt(p, s);
  }
  // LINE INPUT never asks with a question mark, whatever separator followed the prompt.
  s.prompt_question = false;
  ExprPtr target = parse_target(p);
  if (target) s.targets.push_back(std::move(target));
}

void parse_cls(Parser& p, Statement& s) {
  s.kind = StatementKind::CLS;
  parse_optional_arguments(p, s, 1);
}

void parse_color(Parser& p, Statement& s) {
  s.kind = StatementKind::COLOR;
  parse_optional_arguments(p, s, 3);
}

void parse_locate(Parser& p, Statement& s) {
  s.kind = StatementKind::LOCATE;
  parse_optional_arguments(p, s, 5);
}

void parse_screen(Parser& p, Statement& s) {
  s.kind = StatementKind::SCREEN;
  parse_optional_arguments(p, s, 4);
}

void parse_width(Parser& p, Statement& s) {
  s.kind = StatementKind::WIDTH;
  // WIDTH with '#', a string or LPRINT becomes UNSUPPORTED, and the rest of the statement is
  // skipped without being parsed.
  if (p.at_symbol('#') || p.peek().kind == TokenKind::STRING || p.at_keyword(KW_LPRINT)) {
    s.kind = StatementKind::UNSUPPORTED;
    s.keyword = KW_WIDTH;
    s.name = "WIDTH of a file or device";
    while (!p.at_statement_end()) p.next();
    return;
  }
  parse_optional_arguments(p, s, 2);
}

void parse_view(Parser& p, Statement& s) {
  s.kind = StatementKind::VIEW_PRINT;
  if (!expect_keyword(p, KW_PRINT)) return;
  // VIEW PRINT alone leaves args empty; otherwise both top and bottom are required.
  if (p.at_statement_end()) return;
  ExprPtr top = parse_expression(p);
  if (!top || !expect_keyword(p, KW_TO)) return;
  ExprPtr bottom = parse_expression(p);
  if (!bottom) return;
  s.args.push_back(std::move(top));
  s.args.push_back(std::move(bottom));
}

void parse_sleep(Parser& p, Statement& s) {
  s.kind = StatementKind::SLEEP;
  if (p.at_statement_end()) return;
  ExprPtr e = parse_expression(p);
  if (e) s.args.push_back(std::move(e));
}

void parse_kill(Parser& p, Statement& s) {
  s.kind = StatementKind::KILL;
  ExprPtr e = parse_expression(p);
  if (e) s.args.push_back(std::move(e));
}

void parse_pcopy(Parser& p, Statement& s) {
  s.kind = StatementKind::PCOPY;
  ExprPtr source = parse_expression(p);
  if (!source || !expect_symbol(p, ',')) return;
  ExprPtr target = parse_expression(p);
  if (!target) return;
  s.args.push_back(std::move(source));
  s.args.push_back(std::move(target));
}

void parse_environ(Parser& p, Statement& s) {
  s.kind = StatementKind::ENVIRON;
  ExprPtr e = parse_expression(p);
  if (e) s.args.push_back(std::move(e));
}

void parse_key(Parser& p, Statement& s) {
  // KEY ON, KEY OFF and KEY LIST all become KEY_DISPLAY without recording which one was written;
  // every other KEY form goes to parse_key_trap.
  if (p.accept_keyword(KW_ON) || p.accept_keyword(KW_OFF) || p.accept_keyword(KW_LIST)) {
    s.kind = StatementKind::KEY_DISPLAY;
    return;
  }
  parse_key_trap(p, s);
}

void parse_clear(Parser& p, Statement& s) {
  s.kind = StatementKind::CLEAR;
  parse_optional_arguments(p, s, 3);
}
