// Records and fixed-length strings in the syntax: `AS type` with STRING * n and record type
// names, TYPE ... END TYPE (each field a line of its own), and the field names after a
// subscripted name (`a(i).inner.x`; without subscripts the dots are part of the name).
#include "basc/parser/parser_internal.h"

// Parses the record syntax: the type after AS, with record type names and STRING * n besides the
// plain types, the TYPE block, the dotted field names after a subscripted name, FIELD, and LSET
// and RSET. TYPE sets the parser's in_type flag and END TYPE clears it, so the lines between them
// are read by parse_type_line, one field each. Each function fills its statement in place and
// returns at the first error, leaving it partly filled.
bool parse_as_type(Parser& p, DimItem& item) {
  const Token& t = p.peek();
  // A suffixless name is taken as a record type's name; whether such a type exists is not checked
  // here.
  if (t.kind == TokenKind::NAME && t.suffix == 0) {
    item.as_type = BasicType::RECORD;
    item.type_name = t.text;
    p.next();
    return true;
  }
  // STRING alone falls through to the plain form; only STRING followed by * takes a length.
  // peek(1) is clamped to the line's last token, so this look-ahead stays in bounds.
  if (t.kind == TokenKind::KEYWORD && t.keyword == KW_STRING && p.peek(1).kind == TokenKind::SYMBOL &&
      p.peek(1).symbol == '*') {
    p.next();
    p.next();
    const Token& n = p.peek();
    // The length must be a plain integer literal: STRING * 10 passes, while 10.0, 1E2, 0 and 40000
    // are rejected.
    if (n.kind != TokenKind::NUMBER || n.number.has_point || n.number.exponent || n.number.integer < 1 ||
        n.number.integer > 32767) {
      parse_expected(p, "a length from 1 to 32767 after STRING *");
      return false;
    }
    item.as_type = BasicType::STRING;
    item.fixed_length = int32_t(n.number.integer);
    p.next();
    return true;
  }
  return parse_as_type(p, item.as_type);
}

void parse_type(Parser& p, Statement& s) {
  s.kind = StatementKind::TYPE;
  const Token& t = p.peek();
  if (t.kind != TokenKind::NAME || t.suffix != 0) {
    parse_expected(p, "the record type's name");
    return;
  }
  s.name = t.text;
  p.next();
  p.in_type = true;
}

void parse_type_line(Parser& p, Statement& s) {
  // END TYPE needs both keywords; clearing in_type ends the one-field-per-line mode.
  if (p.at_keyword(KW_END) && p.peek(1).kind == TokenKind::KEYWORD && p.peek(1).keyword == KW_TYPE) {
    p.next();
    p.next();
    s.kind = StatementKind::END_TYPE;
    p.in_type = false;
    return;
  }
  if (p.at_keyword(KW_REM)) {
    p.next();
    s.kind = StatementKind::REM;
    return;
  }
  s.kind = StatementKind::TYPE_FIELD;
  DimItem item;
  if (!parse_item_name(p, item, "a field (name AS type) or END TYPE")) return;
  // The field is appended only when its name, AS and type all parse, so a failed line leaves dims
  // empty.
  if (!expect_keyword(p, KW_AS) || !parse_as_type(p, item)) return;
  s.dims.push_back(std::move(item));
}

bool parse_field_names(Parser& p, Expr& e) {
  while (p.at_symbol('.')) {
    p.next();
    const Token& t = p.peek();
    if (t.kind != TokenKind::NAME) {
      parse_expected(p, "a field name after '.'");
      return false;
    }
    // Names join with dots: after a(i), the tokens INNER and X give "INNER.X". A suffix on any
    // field overwrites e.suffix, and a later suffixless field leaves it as it was.
    e.fields += (e.fields.empty() ? "" : ".") + t.text;
    if (t.suffix) e.suffix = t.suffix;
    p.next();
  }
  return true;
}

// FIELD [#]n, width AS variable, ...
void parse_field(Parser& p, Statement& s) {
  s.kind = StatementKind::FIELD;
  p.accept_symbol('#');
  s.file = parse_expression(p);
  if (!s.file) return;
  // Each width and its variable are pushed together, so args[i] pairs with targets[i]; a failed
  // pair adds neither.
  while (p.accept_symbol(',')) {
    ExprPtr width = parse_expression(p);
    if (!width || !expect_keyword(p, KW_AS)) return;
    ExprPtr variable = parse_target(p);
    if (!variable) return;
    s.args.push_back(std::move(width));
    s.targets.push_back(std::move(variable));
  }
  if (s.targets.empty()) parse_expected(p, "',' and a width AS a variable");
}

// LSET target = value, RSET target = value.
void parse_justified_set(Parser& p, Statement& s, StatementKind kind) {
  s.kind = kind;
  ExprPtr target = parse_target(p);
  if (!target || !expect_symbol(p, '=')) return;
  ExprPtr value = parse_expression(p);
  if (!value) return;
  s.targets.push_back(std::move(target));
  s.args.push_back(std::move(value));
}
