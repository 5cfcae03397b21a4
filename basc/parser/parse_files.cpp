// The file statements: OPEN in its two forms, CLOSE, WRITE, GET, PUT, SEEK, NAME, the
// `#n,` that PRINT, INPUT and LINE INPUT take before their items, and INPUT$'s arguments.
#include "basc/parser/parser_internal.h"

#include "runtime/files/files.h"

namespace {

// A file number: `#n` or `n` (the # is optional where BASIC allows it).
ExprPtr parse_file_number(Parser& p, bool hash_required) {
  if (!p.accept_symbol('#') && hash_required) {
    parse_expected(p, "'#'");
    return nullptr;
  }
  return parse_expression(p);
}

// FOR mode: INPUT, OUTPUT, APPEND, BINARY, RANDOM.
bool parse_open_mode(Parser& p, Statement& s) {
  struct ModeWord {
    Keyword keyword;
    int32_t mode;
  };
  static constexpr ModeWord MODES[] = {
      {KW_INPUT, FILE_MODE_INPUT},   {KW_OUTPUT, FILE_MODE_OUTPUT}, {KW_APPEND, FILE_MODE_APPEND},
      {KW_BINARY, FILE_MODE_BINARY}, {KW_RANDOM, FILE_MODE_RANDOM},
  };
  for (const ModeWord& m : MODES) {
    if (p.accept_keyword(m.keyword)) {
      s.file_mode = m.mode;
      return true;
    }
  }
  parse_expected(p, "INPUT, OUTPUT, APPEND, BINARY or RANDOM");
  return false;
}

// ACCESS READ | WRITE | READ WRITE
bool parse_open_access(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_READ)) {
    s.file_access = p.accept_keyword(KW_WRITE) ? FILE_ACCESS_READ_WRITE : FILE_ACCESS_READ;
    return true;
  }
  if (p.accept_keyword(KW_WRITE)) {
    s.file_access = FILE_ACCESS_WRITE;
    return true;
  }
  parse_expected(p, "READ or WRITE after ACCESS");
  return false;
}

// SHARED | LOCK READ | LOCK WRITE | LOCK READ WRITE
bool parse_open_lock(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_SHARED)) {
    s.file_lock = FILE_LOCK_SHARED;
    return true;
  }
  p.next();  // LOCK
  if (p.accept_keyword(KW_READ)) {
    s.file_lock = p.accept_keyword(KW_WRITE) ? FILE_LOCK_READ_WRITE : FILE_LOCK_READ;
    return true;
  }
  if (p.accept_keyword(KW_WRITE)) {
    s.file_lock = FILE_LOCK_WRITE;
    return true;
  }
  parse_expected(p, "READ or WRITE after LOCK");
  return false;
}

// OPEN name [FOR mode] [ACCESS access] [lock] AS [#]n [LEN = length]
void parse_open_long(Parser& p, Statement& s) {
  s.file_mode = FILE_MODE_RANDOM;
  if (p.accept_keyword(KW_FOR) && !parse_open_mode(p, s)) return;
  if (p.accept_keyword(KW_ACCESS) && !parse_open_access(p, s)) return;
  if ((p.at_keyword(KW_SHARED) || p.at_keyword(KW_LOCK)) && !parse_open_lock(p, s)) return;
  if (!expect_keyword(p, KW_AS)) return;
  ExprPtr number = parse_file_number(p, false);
  if (!number) return;
  s.args.push_back(std::move(number));
  if (p.accept_keyword(KW_LEN)) {
    if (!expect_symbol(p, '=')) return;
    ExprPtr length = parse_expression(p);
    if (!length) return;
    s.args.push_back(std::move(length));
  } else {
    s.args.push_back(nullptr);
  }
  s.args.push_back(nullptr);  // the mode is known here
}

// OPEN mode$, [#]n, name [, length]: the first form of the old BASIC.
void parse_open_short(Parser& p, Statement& s, ExprPtr mode) {
  ExprPtr number = parse_file_number(p, false);
  if (!number || !expect_symbol(p, ',')) return;
  ExprPtr name = parse_expression(p);
  if (!name) return;
  ExprPtr length;
  if (p.accept_symbol(',')) {
    length = parse_expression(p);
    if (!length) return;
  }
  s.args.push_back(std::move(name));
  s.args.push_back(std::move(number));
  s.args.push_back(std::move(length));
  s.args.push_back(std::move(mode));
}

}  // namespace

bool parse_file_prefix(Parser& p, Statement& s) {
  p.next();  // #
  s.file = parse_expression(p);
  if (!s.file) return false;
  // PRINT #1 alone writes an empty line; everything else needs its comma.
  if (s.kind == StatementKind::PRINT && p.at_statement_end()) return true;
  return expect_symbol(p, ',');
}

void parse_open(Parser& p, Statement& s) {
  s.kind = StatementKind::OPEN;
  ExprPtr first = parse_expression(p);
  if (!first) return;
  if (p.accept_symbol(',')) {
    parse_open_short(p, s, std::move(first));
    return;
  }
  s.args.push_back(std::move(first));
  parse_open_long(p, s);
}

void parse_close(Parser& p, Statement& s) {
  s.kind = StatementKind::CLOSE;
  if (p.at_statement_end()) return;
  for (;;) {
    ExprPtr number = parse_file_number(p, false);
    if (!number) return;
    s.args.push_back(std::move(number));
    if (!p.accept_symbol(',')) return;
  }
}

void parse_write(Parser& p, Statement& s) {
  s.kind = StatementKind::WRITE;
  if (p.at_symbol('#') && !parse_file_prefix(p, s)) return;
  if (p.at_statement_end()) return;
  for (;;) {
    ExprPtr e = parse_expression(p);
    if (!e) return;
    s.print.push_back({PrintItemKind::EXPRESSION, e->at, std::move(e)});
    if (!p.accept_symbol(',') && !p.accept_symbol(';')) return;
  }
}

// GET [#]n [, [position] [, variable]] and PUT the same.
void parse_get_put(Parser& p, Statement& s, StatementKind kind) {
  s.kind = kind;
  s.file = parse_file_number(p, false);
  if (!s.file) return;
  s.args.push_back(nullptr);
  if (!p.accept_symbol(',')) return;
  if (!p.at_symbol(',')) {
    s.args[0] = parse_expression(p);
    if (!s.args[0]) return;
  }
  if (!p.accept_symbol(',')) return;
  ExprPtr target = parse_target(p);
  if (target) s.targets.push_back(std::move(target));
}

void parse_seek(Parser& p, Statement& s) {
  s.kind = StatementKind::SEEK;
  s.file = parse_file_number(p, false);
  if (!s.file || !expect_symbol(p, ',')) return;
  ExprPtr place = parse_expression(p);
  if (place) s.args.push_back(std::move(place));
}

void parse_name_statement(Parser& p, Statement& s) {
  s.kind = StatementKind::NAME;
  ExprPtr from = parse_expression(p);
  if (!from || !expect_keyword(p, KW_AS)) return;
  ExprPtr to = parse_expression(p);
  if (!to) return;
  s.args.push_back(std::move(from));
  s.args.push_back(std::move(to));
}

bool parse_input_chars_arguments(Parser& p, Expr& e) {
  if (!expect_symbol(p, '(')) return false;
  ExprPtr count = parse_expression(p);
  if (!count) return false;
  e.args.push_back(std::move(count));
  if (p.accept_symbol(',')) {
    ExprPtr file = parse_file_number(p, false);
    if (!file) return false;
    e.args.push_back(std::move(file));
  }
  return expect_symbol(p, ')');
}
