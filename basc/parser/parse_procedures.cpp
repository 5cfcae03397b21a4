// SUB and FUNCTION procedures: their opening and closing statements, DECLARE, CALL and the
// call without CALL, SHARED and STATIC, and DEF FN over several lines.
#include "basc/parser/parser_internal.h"

namespace {

// `name[suffix][()] [AS type]`: a parameter, or a name of SHARED or STATIC.
bool parse_name_item(Parser& p, std::vector<DimItem>& out, const char* what) {
  DimItem item;
  if (!parse_item_name(p, item, what)) return false;
  // The parentheses must be empty, and they mark the item as an array.
  if (p.accept_symbol('(')) {
    if (!expect_symbol(p, ')')) return false;
    item.is_array = true;
  }
  // AS type is optional; without it the item keeps the defaults of DimItem.
  if (p.accept_keyword(KW_AS) && !parse_as_type(p, item)) return false;
  out.push_back(std::move(item));
  return true;
}

// Parameters separated by commas, up to the closing parenthesis.
bool parse_parameter_list(Parser& p, std::vector<DimItem>& out) {
  // "()" is an empty parameter list.
  if (p.accept_symbol(')')) return true;
  for (;;) {
    if (!parse_name_item(p, out, "a parameter name")) return false;
    if (p.accept_symbol(',')) continue;
    return expect_symbol(p, ')');
  }
}

// The name and parameters of SUB, FUNCTION and DECLARE.
bool parse_heading(Parser& p, Statement& s, bool function) {
  const Token& t = p.peek();
  if (t.kind != TokenKind::NAME) {
    parse_expected(p, function ? "a FUNCTION name" : "a SUB name");
    return false;
  }
  // A SUB name may not carry a type suffix; a FUNCTION name keeps its suffix in s.suffix.
  if (!function && t.suffix != 0) {
    parse_error(p, t.at, "a SUB name has no type suffix");
    return false;
  }
  p.next();
  s.name = t.text;
  s.suffix = t.suffix;
  if (p.accept_symbol('(') && !parse_parameter_list(p, s.dims)) return false;
  return true;
}

}  // namespace

void parse_procedure(Parser& p, Statement& s, bool function) {
  s.kind = function ? StatementKind::FUNCTION : StatementKind::SUB;
  if (!parse_heading(p, s, function)) return;
  // An optional STATIC after the parameters sets is_static.
  s.is_static = p.accept_keyword(KW_STATIC);
}

void parse_declare(Parser& p, Statement& s) {
  s.kind = StatementKind::DECLARE;
  if (!p.at_keyword(KW_SUB) && !p.at_keyword(KW_FUNCTION)) {
    parse_expected(p, "SUB or FUNCTION");
    return;
  }
  // The consumed SUB or FUNCTION keyword is kept in s.keyword and tells the two DECLARE forms
  // apart.
  s.keyword = p.next().keyword;
  parse_heading(p, s, s.keyword == KW_FUNCTION);
}

void parse_call(Parser& p, Statement& s) {
  s.kind = StatementKind::CALL;
  const Token& t = p.peek();
  if (t.kind != TokenKind::NAME) {
    parse_expected(p, "a SUB name");
    return;
  }
  p.next();
  s.name = t.text;
  s.suffix = t.suffix;
  // Without '(' the CALL has no arguments.
  if (p.at_symbol('(')) s.args = parse_arguments(p, false);
}

// statement_dispatch sends a statement here only when the name is a known SUB. The arguments
// follow without parentheses and are separated by commas.
void parse_call_without_call(Parser& p, Statement& s) {
  s.kind = StatementKind::CALL;
  const Token& t = p.next();
  s.name = t.text;
  s.suffix = t.suffix;
  while (!p.at_statement_end()) {
    ExprPtr e = parse_expression(p);
    if (!e) return;
    s.args.push_back(std::move(e));
    if (!p.accept_symbol(',')) break;
  }
}

void parse_shared_or_static(Parser& p, Statement& s, StatementKind kind) {
  s.kind = kind;
  // Stops at the first item that fails or when no comma follows it.
  while (parse_name_item(p, s.dims, "a variable name") && p.accept_symbol(',')) {
  }
}

// Runs over the whole source before the main pass, so that a call without CALL to a SUB defined
// further down is recognized. Each line gets a throwaway Diagnostics, so lexical errors are
// reported only once, by the main pass. Any SUB followed by a name counts, including the one in
// DECLARE SUB.
void procedure_names_find(Parser& p, const SourceText& text) {
  std::vector<Token> tokens;
  for (int32_t line = 1; line <= int32_t(text.lines.size()); ++line) {
    Diagnostics quiet;
    lex_line_into(text, line, quiet, tokens);
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (t.kind != TokenKind::KEYWORD || t.keyword != KW_SUB || tokens[i + 1].kind != TokenKind::NAME) continue;
      p.sub_names.insert(tokens[i + 1].text);
    }
  }
}
