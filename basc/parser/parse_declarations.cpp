// Statements about variables and data: LET, DIM, OPTION BASE, DATA, READ, RESTORE, DEF FN
// and DEF SEG, SWAP, RANDOMIZE, the MID$ statement, CONST, and DEFINT and its kin.
#include "basc/parser/parser_internal.h"

void parse_let(Parser& p, Statement& s) {
  s.kind = StatementKind::LET;
  // Target and value are attached only after both parse, so a failed LET holds neither.
  ExprPtr target = parse_target(p);
  if (!target) return;
  if (!expect_symbol(p, '=')) return;
  ExprPtr value = parse_expression(p);
  if (!value) return;
  s.targets.push_back(std::move(target));
  s.args.push_back(std::move(value));
}

bool parse_as_type(Parser& p, BasicType& type) {
  const Token& t = p.peek();
  // The token is consumed only on success, so a reported error leaves it in place.
  if (t.kind == TokenKind::KEYWORD) {
    switch (t.keyword) {
      case KW_INTEGER: type = BasicType::INTEGER; break;
      case KW_LONG: type = BasicType::LONG; break;
      case KW_SINGLE: type = BasicType::SINGLE; break;
      case KW_DOUBLE: type = BasicType::DOUBLE; break;
      case KW_STRING: type = BasicType::STRING; break;
      default: parse_expected(p, "a type"); return false;
    }
    p.next();
    // "AS STRING * 10" is rejected here, right after STRING is consumed.
    if (type == BasicType::STRING && p.at_symbol('*')) {
      parse_error(p, p.peek().at, "fixed-length strings (STRING * n) are not supported");
      return false;
    }
    return true;
  }
  // A name after AS would be a user-defined type, which is reported as unsupported.
  if (t.kind == TokenKind::NAME) {
    parse_error(p, t.at, "user-defined types (AS " + t.text + ") are not supported");
    return false;
  }
  parse_expected(p, "a type");
  return false;
}

// Fills the item's position, name and suffix from a NAME token and consumes it; any other token is
// reported with `what` as the thing expected.
bool parse_item_name(Parser& p, DimItem& item, const char* what) {
  const Token& t = p.peek();
  if (t.kind != TokenKind::NAME) {
    parse_expected(p, what);
    return false;
  }
  p.next();
  item.at = t.at;
  item.name = t.text;
  item.suffix = t.suffix;
  return true;
}

void parse_dim(Parser& p, Statement& s) {
  s.kind = StatementKind::DIM;
  s.shared = p.accept_keyword(KW_SHARED);
  for (;;) {
    DimItem item;
    if (!parse_item_name(p, item, "a variable name")) return;
    if (p.accept_symbol('(')) {
      item.is_array = true;
      // "DIM A(5, 2 TO 8)" gives lower {null, 2} and upper {5, 8}: a null lower bound means none
      // was written, and the two lists always have one entry per dimension.
      for (;;) {
        ExprPtr first = parse_expression(p);
        if (!first) return;
        if (p.accept_keyword(KW_TO)) {
          ExprPtr last = parse_expression(p);
          if (!last) return;
          item.lower.push_back(std::move(first));
          item.upper.push_back(std::move(last));
        } else {
          item.lower.push_back(nullptr);
          item.upper.push_back(std::move(first));
        }
        if (p.accept_symbol(',')) continue;
        if (!expect_symbol(p, ')')) return;
        break;
      }
    }
    if (p.accept_keyword(KW_AS) && !parse_as_type(p, item)) return;
    s.dims.push_back(std::move(item));
    if (!p.accept_symbol(',')) return;
  }
}

// OPTION is followed only by BASE here.
void parse_option(Parser& p, Statement& s) {
  s.kind = StatementKind::OPTION_BASE;
  if (!expect_keyword(p, KW_BASE)) return;
  const Token& t = p.peek();
  // Only a decimal 0 or 1 written without point or exponent is accepted; a suffix is not checked,
  // so "1%" also passes.
  if (t.kind != TokenKind::NUMBER || t.number.radix != 10 || t.number.has_point || t.number.exponent ||
      t.number.integer > 1) {
    parse_expected(p, "0 or 1");
    return;
  }
  ExprPtr e = expr_new(ExprKind::NUMBER, t.at);
  e->number = t.number;
  s.args.push_back(std::move(e));
  p.next();
}

void parse_data(Parser& p, Statement& s) {
  s.kind = StatementKind::DATA;
  if (p.peek().kind != TokenKind::DATA_TEXT) return;  // DATA with nothing: one empty item
  const Token& t = p.next();
  const std::string& raw = t.text;
  size_t i = 0;
  for (;;) {
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
    DataItem item;
    // The item's column is the token's column plus the item's offset within the raw text.
    item.at = {t.at.line, t.at.column + int32_t(i)};
    // A quoted item runs to the next quote, so commas inside it are kept; an unclosed quote runs
    // to the end of the text.
    if (i < raw.size() && raw[i] == '"') {
      item.quoted = true;
      size_t close = raw.find('"', i + 1);
      if (close == std::string::npos) close = raw.size();
      item.text = raw.substr(i + 1, close - i - 1);
      // Steps past the closing quote, if there is one.
      i = close < raw.size() ? close + 1 : close;
      while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
      // Only blanks may stand between the closing quote and the next comma.
      if (i < raw.size() && raw[i] != ',') {
        parse_error(p, {t.at.line, t.at.column + int32_t(i)}, "expected ',' after a quoted DATA item");
        return;
      }
    } else {
      // An unquoted item runs to the next comma with its trailing blanks trimmed; its leading
      // blanks were skipped above.
      size_t end = raw.find(',', i);
      if (end == std::string::npos) end = raw.size();
      item.text = raw.substr(i, end - i);
      while (!item.text.empty() && (item.text.back() == ' ' || item.text.back() == '\t')) item.text.pop_back();
      i = end;
    }
    s.data.push_back(std::move(item));
    // A comma at the end leads to one more, empty, item: "DATA 1," gives "1" and "".
    if (i >= raw.size()) return;
    ++i;  // the comma
  }
}

void parse_read(Parser& p, Statement& s) {
  s.kind = StatementKind::READ;
  for (;;) {
    ExprPtr target = parse_target(p);
    if (!target) return;
    s.targets.push_back(std::move(target));
    if (!p.accept_symbol(',')) return;
  }
}

void parse_restore(Parser& p, Statement& s) {
  s.kind = StatementKind::RESTORE;
  if (p.at_statement_end()) return;
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_run(Parser& p, Statement& s) {
  s.kind = StatementKind::RUN;
  if (p.at_statement_end()) return;
  // A line number or a label starts this program again; anything else names a program.
  const Token& t = p.peek();
  // A number or any name without '$' is taken as a restart target, while a string expression names
  // a program: RUN 100 fills jumps and RUN "GAME" fills args. A name such as X% takes the label
  // path and is rejected by parse_label_ref.
  if (t.kind != TokenKind::NUMBER && !(t.kind == TokenKind::NAME && t.suffix != '$')) {
    ExprPtr program = parse_expression(p);
    if (program) s.args.push_back(std::move(program));
    return;
  }
  LabelRef target;
  if (parse_label_ref(p, target)) s.jumps.push_back(std::move(target));
}

void parse_def(Parser& p, Statement& s) {
  if (p.accept_keyword(KW_SEG)) {
    s.kind = StatementKind::DEF_SEG;
    // A bare DEF SEG leaves args empty.
    if (p.accept_symbol('=')) {
      ExprPtr e = parse_expression(p);
      if (e) s.args.push_back(std::move(e));
    }
    return;
  }
  const Token& t = p.peek();
  // The name must be longer than "FN" itself, so FNA is accepted but a lone FN is not; s.name
  // keeps the FN prefix.
  if (t.kind != TokenKind::NAME || t.text.size() < 3 || t.text.compare(0, 2, "FN") != 0) {
    if (t.kind == TokenKind::KEYWORD && t.keyword == KW_USR) {
      s.kind = StatementKind::UNSUPPORTED;
      s.keyword = KW_DEF;
      s.name = "DEF USR";
      while (!p.at_statement_end()) p.next();
      return;
    }
    parse_expected(p, "FN and a function name, or SEG");
    return;
  }
  p.next();
  s.kind = StatementKind::DEF_FN;
  s.name = t.text;
  s.suffix = t.suffix;
  if (p.accept_symbol('(')) {
    // Empty parentheses are allowed and give a function with no parameters.
    if (!p.at_symbol(')')) {
      for (;;) {
        const Token& a = p.peek();
        if (a.kind != TokenKind::NAME) {
          parse_expected(p, "a parameter name");
          return;
        }
        p.next();
        DimItem param;
        param.at = a.at;
        param.name = a.text;
        param.suffix = a.suffix;
        if (p.accept_keyword(KW_AS) && !parse_as_type(p, param.as_type)) return;
        s.dims.push_back(std::move(param));
        if (!p.accept_symbol(',')) break;
      }
    }
    if (!expect_symbol(p, ')')) return;
  }
  // Without '=' the body is on the lines that follow, so a DEF_FN_BLOCK has no args; otherwise
  // args holds the one-line body expression.
  if (!p.at_symbol('=')) {
    s.kind = StatementKind::DEF_FN_BLOCK;
    return;
  }
  p.next();
  ExprPtr body = parse_expression(p);
  if (body) s.args.push_back(std::move(body));
}

void parse_swap(Parser& p, Statement& s) {
  s.kind = StatementKind::SWAP;
  ExprPtr first = parse_target(p);
  if (!first || !expect_symbol(p, ',')) return;
  ExprPtr second = parse_target(p);
  if (!second) return;
  // Both targets are attached together, only after both have parsed.
  s.targets.push_back(std::move(first));
  s.targets.push_back(std::move(second));
}

void parse_randomize(Parser& p, Statement& s) {
  s.kind = StatementKind::RANDOMIZE;
  // A bare RANDOMIZE leaves args empty.
  if (p.at_statement_end()) return;
  ExprPtr e = parse_expression(p);
  if (e) s.args.push_back(std::move(e));
}

void parse_mid_assign(Parser& p, Statement& s) {
  s.kind = StatementKind::MID_ASSIGN;
  // The caller must have left MID$ as the current token, because it is consumed here without a
  // check.
  p.next();  // MID$
  if (!expect_symbol(p, '(')) return;
  ExprPtr target = parse_target(p);
  if (!target || !expect_symbol(p, ',')) return;
  ExprPtr start = parse_expression(p);
  if (!start) return;
  ExprPtr count;
  if (p.accept_symbol(',')) {
    count = parse_expression(p);
    if (!count) return;
  }
  if (!expect_symbol(p, ')') || !expect_symbol(p, '=')) return;
  ExprPtr value = parse_expression(p);
  if (!value) return;
  s.targets.push_back(std::move(target));
  s.args.push_back(std::move(start));
  // The count stays null when it is omitted, so args always holds start, count and value at fixed
  // places: MID$(A$, 3) = "XY" gives {3, null, "XY"}.
  s.args.push_back(std::move(count));
  s.args.push_back(std::move(value));
}

void parse_const(Parser& p, Statement& s) {
  s.kind = StatementKind::CONST;
  for (;;) {
    const Token& t = p.peek();
    if (t.kind != TokenKind::NAME) {
      parse_expected(p, "a constant name");
      return;
    }
    p.next();
    ConstItem item;
    item.at = t.at;
    item.name = t.text;
    item.suffix = t.suffix;
    if (!expect_symbol(p, '=')) return;
    // Each value is kept as an expression; nothing here checks that it is constant.
    item.value = parse_expression(p);
    if (!item.value) return;
    s.consts.push_back(std::move(item));
    if (!p.accept_symbol(',')) return;
  }
}

void parse_deftype(Parser& p, Statement& s, BasicType type) {
  s.kind = StatementKind::DEFTYPE;
  s.deftype = type;
  for (;;) {
    const Token& t = p.peek();
    // A letter is a one-character name with no suffix; the lexer has upper-cased it, so "a-c"
    // reads as A-C.
    if (t.kind != TokenKind::NAME || t.text.size() != 1 || t.suffix != 0) {
      parse_expected(p, "a letter");
      return;
    }
    p.next();
    // A single letter is a range whose first and last letters are the same.
    LetterRange range{t.text[0], t.text[0]};
    if (p.accept_symbol('-')) {
      const Token& u = p.peek();
      if (u.kind != TokenKind::NAME || u.text.size() != 1 || u.suffix != 0) {
        parse_expected(p, "a letter");
        return;
      }
      p.next();
      range.last = u.text[0];
      // "DEFINT Z-A" is rejected rather than swapped.
      if (range.last < range.first) {
        parse_error(p, u.at, "the letters of a range must be in order");
        return;
      }
    }
    s.letters.push_back(range);
    if (!p.accept_symbol(',')) return;
  }
}
