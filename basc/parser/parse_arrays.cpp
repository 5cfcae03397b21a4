// The statements that change arrays after DIM: REDIM and ERASE; and the metacommands
// $DYNAMIC and $STATIC, which stand in comments and say how later DIMs allocate.
#include "basc/parser/parser_internal.h"

#include <cctype>

void parse_redim(Parser& p, Statement& s) {
  const SourcePosition at = p.peek().at;
  // The position is taken before parse_dim runs so that the empty-list error below points at where
  // the list should have begun.
  parse_dim(p, s);
  if (p.failed) return;
  // parse_dim fills the statement, including SHARED and AS types, and only the kind is changed
  // afterwards; REDIM therefore accepts exactly what DIM accepts, plus the rule below.
  s.kind = StatementKind::REDIM;
  for (const DimItem& item : s.dims) {
    if (!item.is_array) {
      parse_error(p, item.at, "REDIM needs an array with its bounds: " + item.name + "(...)");
      return;
    }
  }
  // Reached only when parse_dim returned without failing and without adding an item.
  if (s.dims.empty()) parse_error(p, at, "REDIM needs an array");
}

void parse_erase(Parser& p, Statement& s) {
  s.kind = StatementKind::ERASE;
  for (;;) {
    DimItem item;
    if (!parse_item_name(p, item, "an array name")) return;
    // ERASE takes no bounds, so the item's lower and upper lists stay empty even though it is
    // marked as an array.
    item.is_array = true;
    // ERASE A() is written too.
    if (p.accept_symbol('(') && !expect_symbol(p, ')')) return;
    s.dims.push_back(std::move(item));
    if (!p.accept_symbol(',')) return;
  }
}

void parse_metacommand(Parser& p, const Token& remark, std::vector<Statement>& out) {
  size_t i = 0;
  const std::string& text = remark.text;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size() || text[i] != '$') return;
  std::string word;
  // Only letters directly after the '$' form the word, upper-cased, so "REM $dynamic" yields
  // "$DYNAMIC"; any other word is ignored without a message.
  for (size_t j = i + 1; j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])); ++j)
    word += char(std::toupper(static_cast<unsigned char>(text[j])));
  if (word == "DYNAMIC" || word == "STATIC") {
    Statement& s = out.emplace_back();
    s.kind = StatementKind::METACOMMAND;
    s.at = remark.at;
    s.name = "$" + word;
    s.text = s.name;
  } else if (word == "INCLUDE") {
    parse_error(p, remark.at, "$INCLUDE is not supported: put the included file's text in the program");
  }
}
