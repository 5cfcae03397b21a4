// The program and its statements: each line's label (a line number or "name:"), then its
// statements separated by colons, each dispatched on its first word.
#include "basc/parser/parser.h"
#include "basc/parser/parser_internal.h"

void parse_error(Parser& p, SourcePosition at, const std::string& message) {
  // Only the first error of a statement is reported. Later calls do nothing while p.failed is set,
  // and parse_statement clears the flag for the next statement.
  if (p.failed) return;
  p.failed = true;
  diagnostic_error(p.diagnostics, at, message);
}

void parse_expected(Parser& p, const std::string& what) {
  // The error is reported at the current token and names both what was wanted and, through
  // token_describe, what was found.
  parse_error(p, p.peek().at, "expected " + what + ", found " + token_describe(p.peek()));
}

bool expect_symbol(Parser& p, int32_t symbol) {
  if (p.accept_symbol(symbol)) return true;
  parse_expected(p, std::string("'") + char(symbol) + "'");
  return false;
}

bool expect_keyword(Parser& p, Keyword k) {
  if (p.accept_keyword(k)) return true;
  parse_expected(p, std::string(keyword_text(k)));
  return false;
}

namespace {

// Statements this compiler does not take. Each is reported by name, never skipped.
bool keyword_is_unsupported_statement(Keyword k) {
  // statement_dispatch turns these keywords into UNSUPPORTED statements. LINE is among them, but
  // LINE INPUT is sent on to parse_line_input.
  switch (k) {
    case KW_CALLS: case KW_LINE: case KW_CIRCLE:
    case KW_PSET: case KW_PRESET: case KW_DRAW: case KW_PAINT: case KW_PALETTE: case KW_PLAY:
    case KW_SOUND: case KW_SHELL:
    case KW_MKDIR: case KW_RMDIR: case KW_CHDIR: case KW_FILES: case KW_OUT:
    case KW_POKE: case KW_WAIT:
    case KW_LPRINT: case KW_LOCK:
    case KW_UNLOCK: case KW_RESET: case KW_WINDOW: case KW_BLOAD: case KW_BSAVE:
    case KW_IOCTL: case KW_TRON: case KW_TROFF: case KW_STRIG: case KW_PEN:
    case KW_COM: case KW_UEVENT: case KW_AUTO: case KW_CONT: case KW_DELETE: case KW_EDIT:
    case KW_LIST: case KW_LLIST: case KW_LOAD: case KW_MERGE: case KW_NEW: case KW_RENUM:
    case KW_SAVE: case KW_MOTOR: case KW_SIGNAL:
      return true;
    default:
      return false;
  }
}

// The statement's source text from its first token to where it ended, for the comment.
std::string statement_text(const Parser& p, SourcePosition from, size_t end_token) {
  // from.line is 1-based.
  const std::string& line = p.text.display[size_t(from.line - 1)];
  // end_token may lie past the last token; it is clamped to the last one.
  const Token& end = p.tokens[end_token < p.tokens.size() ? end_token : p.tokens.size() - 1];
  // Columns count characters; the display line is UTF-8, so walk it by characters.
  auto byte_at = [&](int32_t column) {
    size_t b = 0;
    int32_t c = 1;
    while (b < line.size() && c < column) {
      ++b;
      while (b < line.size() && (uint8_t(line[b]) & 0xC0) == 0x80) ++b;
      ++c;
    }
    return b;
  };
  size_t first = byte_at(from.column);
  // A statement that reached the end of the line takes the rest of the line; otherwise the text
  // stops at the token that ended it, such as ':'.
  size_t last = end.kind == TokenKind::END ? line.size() : byte_at(end.at.column);
  std::string s = last > first ? line.substr(first, last - first) : std::string();
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

void skip_to_statement_end(Parser& p) {
  while (!p.at_statement_end()) p.next();
}

void statement_dispatch(Parser& p, Statement& s) {
  // Inside a TYPE block every line is a field line, whatever its first word.
  if (p.in_type) {
    parse_type_line(p, s);
    return;
  }
  const Token& t = p.peek();
  if (t.kind == TokenKind::NAME) {
    // A bare name is a call only when it followed SUB somewhere in the source, has no suffix and
    // is not followed by '='. So "X = 1" stays an assignment even when X names a SUB.
    if (t.suffix == 0 && p.sub_names.count(t.text) && !(p.peek(1).kind == TokenKind::SYMBOL && p.peek(1).symbol == '=')) {
      parse_call_without_call(p, s);
      return;
    }
    // Any other name starts an assignment without LET.
    parse_let(p, s);
    return;
  }
  if (t.kind != TokenKind::KEYWORD) {
    parse_expected(p, "a statement");
    return;
  }
  const Keyword k = t.keyword;
  // VIEW is unsupported except in the form VIEW PRINT.
  if (keyword_is_unsupported_statement(k) ||
      (k == KW_VIEW && !(p.peek(1).kind == TokenKind::KEYWORD && p.peek(1).keyword == KW_PRINT))) {
    s.kind = StatementKind::UNSUPPORTED;
    s.keyword = k;
    s.name = std::string(keyword_text(k));
    // LINE INPUT is parsed from here on; parse_line_input resets the UNSUPPORTED fields set just
    // above.
    if (k == KW_LINE && p.peek(1).kind == TokenKind::KEYWORD && p.peek(1).keyword == KW_INPUT) {
      p.next();
      parse_line_input(p, s);
      return;
    }
    while (!p.at_statement_end()) p.next();
    return;
  }
  // Each case consumes its keyword before calling the handler, except MID$, whose handler starts
  // at the keyword itself.
  switch (k) {
    case KW_REM: p.next(); s.kind = StatementKind::REM; return;
    case KW_LET: p.next(); parse_let(p, s); return;
    case KW_PRINT: p.next(); parse_print(p, s); return;
    case KW_INPUT: p.next(); parse_input(p, s); return;
    case KW_IF: p.next(); parse_if(p, s); return;
    case KW_ELSEIF: p.next(); parse_elseif(p, s); return;
    case KW_ELSE: p.next(); s.kind = StatementKind::ELSE; return;
    case KW_GOTO: p.next(); parse_goto(p, s); return;
    case KW_GOSUB: p.next(); parse_gosub(p, s); return;
    case KW_RETURN: p.next(); parse_return(p, s); return;
    case KW_ON: p.next(); parse_on(p, s); return;
    case KW_FOR: p.next(); parse_for(p, s); return;
    case KW_NEXT: p.next(); parse_next(p, s); return;
    case KW_WHILE: p.next(); parse_while(p, s); return;
    case KW_WEND: p.next(); s.kind = StatementKind::WEND; return;
    case KW_TYPE: p.next(); parse_type(p, s); return;
    case KW_FIELD: p.next(); parse_field(p, s); return;
    case KW_LSET: p.next(); parse_justified_set(p, s, StatementKind::LSET); return;
    case KW_RSET: p.next(); parse_justified_set(p, s, StatementKind::RSET); return;
    case KW_DO: p.next(); parse_do(p, s); return;
    case KW_LOOP: p.next(); parse_loop(p, s); return;
    case KW_EXIT: p.next(); parse_exit(p, s); return;
    case KW_SELECT: p.next(); parse_select(p, s); return;
    case KW_CASE: p.next(); parse_case(p, s); return;
    case KW_END: p.next(); parse_end(p, s); return;
    case KW_STOP: p.next(); s.kind = StatementKind::STOP; return;
    case KW_SYSTEM: p.next(); s.kind = StatementKind::SYSTEM; return;
    case KW_DIM: p.next(); parse_dim(p, s); return;
    case KW_OPTION: p.next(); parse_option(p, s); return;
    case KW_DATA: p.next(); parse_data(p, s); return;
    case KW_READ: p.next(); parse_read(p, s); return;
    case KW_RESTORE: p.next(); parse_restore(p, s); return;
    case KW_DEF: p.next(); parse_def(p, s); return;
    case KW_SWAP: p.next(); parse_swap(p, s); return;
    case KW_RANDOMIZE: p.next(); parse_randomize(p, s); return;
    case KW_CLS: p.next(); parse_cls(p, s); return;
    case KW_COLOR: p.next(); parse_color(p, s); return;
    case KW_LOCATE: p.next(); parse_locate(p, s); return;
    case KW_SCREEN: p.next(); parse_screen(p, s); return;
    case KW_WIDTH: p.next(); parse_width(p, s); return;
    case KW_VIEW: p.next(); parse_view(p, s); return;
    case KW_BEEP: p.next(); s.kind = StatementKind::BEEP; return;
    case KW_SLEEP: p.next(); parse_sleep(p, s); return;
    case KW_KILL: p.next(); parse_kill(p, s); return;
    case KW_PCOPY: p.next(); parse_pcopy(p, s); return;
    case KW_ENVIRON: p.next(); parse_environ(p, s); return;
    case KW_REDIM: p.next(); parse_redim(p, s); return;
    case KW_ERASE: p.next(); parse_erase(p, s); return;
    case KW_RUN: p.next(); parse_run(p, s); return;
    case KW_CHAIN: p.next(); parse_chain(p, s); return;
    case KW_COMMON: p.next(); parse_common(p, s); return;
    case KW_KEY: p.next(); parse_key(p, s); return;
    case KW_CLEAR: p.next(); parse_clear(p, s); return;
    case KW_RESUME: p.next(); parse_resume(p, s); return;
    case KW_TIMER: p.next(); parse_timer_switch(p, s); return;
    case KW_ERROR: p.next(); parse_error_statement(p, s); return;
    case KW_MID_S: parse_mid_assign(p, s); return;
    case KW_OPEN: p.next(); parse_open(p, s); return;
    case KW_CLOSE: p.next(); parse_close(p, s); return;
    case KW_WRITE: p.next(); parse_write(p, s); return;
    case KW_GET: p.next(); parse_get_put(p, s, StatementKind::GET); return;
    case KW_PUT: p.next(); parse_get_put(p, s, StatementKind::PUT); return;
    case KW_SEEK: p.next(); parse_seek(p, s); return;
    case KW_NAME: p.next(); parse_name_statement(p, s); return;
    case KW_CONST: p.next(); parse_const(p, s); return;
    case KW_DEFINT: p.next(); parse_deftype(p, s, BasicType::INTEGER); return;
    case KW_DEFLNG: p.next(); parse_deftype(p, s, BasicType::LONG); return;
    case KW_DEFSNG: p.next(); parse_deftype(p, s, BasicType::SINGLE); return;
    case KW_DEFDBL: p.next(); parse_deftype(p, s, BasicType::DOUBLE); return;
    case KW_DEFSTR: p.next(); parse_deftype(p, s, BasicType::STRING); return;
    case KW_SUB: p.next(); parse_procedure(p, s, false); return;
    case KW_FUNCTION: p.next(); parse_procedure(p, s, true); return;
    case KW_DECLARE: p.next(); parse_declare(p, s); return;
    case KW_CALL: p.next(); parse_call(p, s); return;
    case KW_SHARED: p.next(); parse_shared_or_static(p, s, StatementKind::SHARED); return;
    case KW_STATIC: p.next(); parse_shared_or_static(p, s, StatementKind::STATIC); return;
    default:
      // Any other keyword, such as a clause word, cannot start a statement.
      parse_error(p, t.at, std::string(keyword_text(k)) + " cannot begin a statement");
      return;
  }
}

}  // namespace

void parse_statement(Parser& p, std::vector<Statement>& out) {
  // Built where it stays: a statement is a large record.
  Statement& s = out.emplace_back();
  // State kept per statement is reset here: the error flag and the two bounds counted by the
  // expression parser.
  s.at = p.peek().at;
  p.failed = false;
  p.nesting = 0;
  p.operators = 0;
  statement_dispatch(p, s);
  // A block ELSE (or ELSEIF ... THEN) may have its part's first statement beside it.
  if (!p.failed && !p.at_statement_end() && s.kind != StatementKind::ELSE && s.kind != StatementKind::ELSEIF)
    parse_expected(p, "end of statement");
  // A failed statement is removed and the rest of it is skipped, so the next statements on the
  // line are still parsed. Nothing may use s after the pop_back.
  if (p.failed) {
    out.pop_back();
    skip_to_statement_end(p);
    p.failed = false;
    return;
  }
  // The text runs from the statement's first token up to the current token, the one that ended it.
  s.text = statement_text(p, s.at, p.position);
}

void parse_statement_list(Parser& p, std::vector<Statement>& out, bool in_if) {
  for (;;) {
    // Empty statements between colons are skipped.
    while (p.accept_symbol(':')) {
    }
    const Token& t = p.peek();
    // The line's end, or a remark, ends the list; parse_program then hands any remark to
    // parse_metacommand.
    if (t.kind == TokenKind::END || t.kind == TokenKind::REMARK) return;
    // In a one-line IF the ELSE belongs to the IF, so the list stops and leaves it to the caller.
    if (in_if && t.kind == TokenKind::KEYWORD && t.keyword == KW_ELSE) return;
    size_t before = p.position;
    size_t count = out.size();
    parse_statement(p, out);
    // This guarantees progress: if a statement consumed nothing, one token is skipped so the loop
    // cannot spin.
    if (p.position == before) p.next();
    // An ELSE outside a one-line IF begins a block ELSE statement of its own, and a block
    // ELSE or ELSEIF may be followed by a statement without a colon.
    if (!in_if && p.at_keyword(KW_ELSE)) continue;
    // This is true only if this pass added a statement and that statement is ELSE or ELSEIF; a
    // failed statement was popped and does not count.
    const bool after_else = out.size() > count && (out.back().kind == StatementKind::ELSE ||
                                                   out.back().kind == StatementKind::ELSEIF);
    if (after_else && !p.at_statement_end()) continue;
    // Statements must be separated by ':'. Anything else ends the list, and parse_program reports
    // it.
    if (!p.at_symbol(':')) return;
  }
}

ProgramTree parse_program(const SourceText& text, Diagnostics& diagnostics) {
  ProgramTree tree;
  // The statement vector reserves a quarter more slots than there are lines, since a line may hold
  // several statements; it still grows past this when needed.
  tree.statements.reserve(text.lines.size() + text.lines.size() / 4);
  Parser p{text, diagnostics, {}, 0, false, 0, 0, {}};
  // Must run before the main pass, because statement_dispatch consults p.sub_names.
  procedure_names_find(p, text);
  for (int32_t line = 1; line <= int32_t(text.lines.size()); ++line) {
    // Each line is lexed into the same token vector, replacing the previous line's tokens, so
    // position restarts at 0.
    lex_line_into(text, line, diagnostics, p.tokens);
    p.position = 0;
    int32_t line_number = -1;
    std::string label;
    const Token& first = p.peek();
    if (first.kind == TokenKind::NUMBER) {
      const NumberLiteral& n = first.number;
      // A line number must be a plain decimal integer up to 65529 with no point, exponent or
      // suffix: 10 is accepted, while 10.5 or 70000 reports the error. Even a rejected number is
      // consumed, so the rest of the line is still parsed.
      if (n.radix != 10 || n.has_point || n.exponent || n.suffix || n.integer_overflow ||
          n.integer > 65529) {
        diagnostic_error(diagnostics, first.at, "a line number must be a whole number from 0 to 65529");
      } else {
        line_number = int32_t(n.integer);
      }
      p.next();
    } else if (first.kind == TokenKind::NAME && first.suffix == 0 && p.peek(1).kind == TokenKind::SYMBOL &&
               p.peek(1).symbol == ':') {
      // A suffix-free name followed at once by ':' is a label, and both tokens are consumed.
      label = first.text;
      p.next();
      p.next();
    }
    size_t first_statement = tree.statements.size();
    parse_statement_list(p, tree.statements, false);
    // A remark left at the end of the line goes to parse_metacommand, which may add statements.
    if (p.peek().kind == TokenKind::REMARK) parse_metacommand(p, p.peek(), tree.statements);
    // Any token before the end of the line that the statement list did not take is an error.
    if (p.peek().kind != TokenKind::END && p.peek().kind != TokenKind::REMARK && !p.failed)
      diagnostic_error(diagnostics, p.peek().at, "expected end of line, found " + token_describe(p.peek()));
    if (line_number >= 0 || !label.empty()) {
      // A label on a line without statements stands on an empty statement of its own.
      if (tree.statements.size() == first_statement) {
        Statement s;
        s.kind = StatementKind::REM;
        s.at = first.at;
        tree.statements.push_back(std::move(s));
      }
      // The line number and label go on the first statement the line produced that survived
      // parsing.
      Statement& s = tree.statements[first_statement];
      s.line_number = line_number;
      s.label = label;
    }
  }
  return tree;
}
