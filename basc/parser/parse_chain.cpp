// Programs that start other programs: CHAIN "program" and the COMMON list of what goes
// across with it.
#include "basc/parser/parser_internal.h"

void parse_chain(Parser& p, Statement& s) {
  s.kind = StatementKind::CHAIN;
  ExprPtr program = parse_expression(p);
  if (!program) return;
  s.args.push_back(std::move(program));
  if (p.at_symbol(','))
    parse_error(p, p.peek().at, "CHAIN takes only the program's name here: a line to start at, ALL, MERGE and DELETE are not supported");
}

// COMMON [SHARED] [/block/] name[suffix][()] [AS type], ...
void parse_common(Parser& p, Statement& s) {
  s.kind = StatementKind::COMMON;
  s.shared = p.accept_keyword(KW_SHARED);
  if (p.accept_symbol('/')) {
    // A named block shares variables between the modules of one program; only the blank
    // block goes across to a chained program.
    if (p.peek().kind != TokenKind::NAME) {
      parse_expected(p, "the name of a COMMON block");
      return;
    }
    s.name = p.next().text;
    if (!expect_symbol(p, '/')) return;
  }
  for (;;) {
    DimItem item;
    if (!parse_item_name(p, item, "a variable name")) return;
    if (p.accept_symbol('(')) {
      item.is_array = true;
      if (!expect_symbol(p, ')')) return;
    }
    if (p.accept_keyword(KW_AS) && !parse_as_type(p, item.as_type)) return;
    s.dims.push_back(std::move(item));
    if (!p.accept_symbol(',')) return;
  }
}
