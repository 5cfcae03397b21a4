// The constructs that span statements, paired as they nest: FOR with NEXT, WHILE with
// WEND, DO with LOOP, block IF with ELSEIF, ELSE and END IF, SELECT CASE with its CASEs and
// END SELECT. Each construct is one Block; its statements carry the block's number.
#include "basc/checker/checker_internal.h"

namespace {

// Maps a construct's kind to the keyword that opens it; check_blocks_closed uses it to word its
// error. The empty string after the switch is returned only for a value outside the enum.
const char* block_opening(BlockKind k) {
  switch (k) {
    case BlockKind::FOR: return "FOR";
    case BlockKind::WHILE: return "WHILE";
    case BlockKind::DO: return "DO";
    case BlockKind::IF: return "IF";
    case BlockKind::SELECT: return "SELECT CASE";
  }
  return "";
}

// The keyword that ends each kind of construct, used with block_opening in the "X without Y"
// report of check_blocks_closed.
const char* block_closing(BlockKind k) {
  switch (k) {
    case BlockKind::FOR: return "NEXT";
    case BlockKind::WHILE: return "WEND";
    case BlockKind::DO: return "LOOP";
    case BlockKind::IF: return "END IF";
    case BlockKind::SELECT: return "END SELECT";
  }
  return "";
}

// Appends a new Block to program.blocks and pushes its index onto open_blocks, the stack of
// unclosed constructs. The index is the block's id for the rest of checking, so blocks are only
// ever appended, never removed.
int32_t block_open(Checker& c, BlockKind kind, SourcePosition at) {
  Block b;
  b.kind = kind;
  b.at = at;
  c.program.blocks.push_back(b);
  auto id = int32_t(c.program.blocks.size() - 1);
  c.open_blocks.push_back(id);
  return id;
}

// The innermost open construct, when it is of `kind`; reports `what` without it.
int32_t block_innermost(Checker& c, BlockKind kind, SourcePosition at, const std::string& what) {
  // Only the top of the stack is tested. With a FOR open outside a block IF, a NEXT inside that IF
  // finds the IF on top and is reported as "NEXT without FOR". Returns -1 after reporting.
  if (!c.open_blocks.empty() && c.program.blocks[size_t(c.open_blocks.back())].kind == kind)
    return c.open_blocks.back();
  check_error(c, at, what);
  return -1;
}

// The innermost open construct of `kind`, however deep (EXIT FOR inside an IF).
int32_t block_enclosing(Checker& c, BlockKind kind) {
  // Walks the stack from the innermost construct outward and reports nothing itself; the EXIT
  // cases word their own error when it returns -1.
  for (auto it = c.open_blocks.rbegin(); it != c.open_blocks.rend(); ++it)
    if (c.program.blocks[size_t(*it)].kind == kind) return *it;
  return -1;
}

// Pops the top of the stack rather than `id`. Every caller passes an id just returned by
// block_innermost, which is the top, so the two are the same block.
void block_close(Checker& c, int32_t id) {
  c.program.blocks[size_t(id)].closed = true;
  c.open_blocks.pop_back();
}

// The loop variable must resolve, be numeric and be a plain name. The array-element and field
// reports are given only when the numeric mismatch branch is not taken.
void check_for(Checker& c, Statement& s) {
  ExprPtr& v = s.targets[0];
  bool ok = check_target(c, v) && !v->has_arguments && v->kind == ExprKind::NAME;
  if (ok && !type_is_numeric(v->type)) {
    check_error(c, v->at, "Type mismatch: FOR needs a numeric variable");
    ok = false;
  } else if (v->has_arguments) {
    check_error(c, v->at, "FOR needs a simple variable, not an array element");
  } else if (v->kind == ExprKind::FIELD) {
    check_error(c, v->at, "FOR needs a simple variable, not a record's field");
  }
  // Start, end and STEP are converted to the variable's type once the variable is valid; a null
  // slot, such as an absent STEP, is skipped. For FOR I% = 1 TO 2.5, the SINGLE 2.5 is wrapped in
  // a CONVERT to INTEGER.
  for (ExprPtr& a : s.args) {
    if (!a) continue;
    if (check_numeric(c, a) && ok) convert_to(a, v->type);
  }
  // The block opens even for a bad variable, so its NEXT still pairs. A null variable and NONE
  // type then make check_next skip the name match.
  s.block = block_open(c, BlockKind::FOR, s.at);
  Block& b = c.program.blocks[size_t(s.block)];
  b.variable = ok ? v->symbol : nullptr;
  b.type = ok ? v->type : BasicType::NONE;
}

void check_next(Checker& c, Statement& s) {
  if (s.targets.empty()) {
    int32_t id = block_innermost(c, BlockKind::FOR, s.at, "NEXT without FOR");
    if (id < 0) return;
    s.blocks.push_back(id);
    block_close(c, id);
    return;
  }
  for (ExprPtr& v : s.targets) {
    int32_t id = block_innermost(c, BlockKind::FOR, v->at, "NEXT without FOR");
    if (id < 0) return;
    // The name is resolved here so that its symbol can be compared with the FOR's variable.
    check_expression(c, v);
    const Block& b = c.program.blocks[size_t(id)];
    if (b.variable && v->symbol != b.variable) {
      check_error(c, v->at, "NEXT " + v->text + " does not match FOR " + b.variable->name);
      return;
    }
    s.blocks.push_back(id);
    block_close(c, id);
  }
}

// The condition is optional (a DO or LOOP without WHILE or UNTIL); when present it must be
// numeric.
void check_condition(Checker& c, Statement& s) {
  if (!s.args.empty() && s.args[0]) check_numeric(c, s.args[0]);
}

// The selector's type was stored on the SELECT block; it is NONE if the selector itself failed,
// and then nothing is compared. Only a string against a number is reported: numbers of different
// widths are accepted and left unconverted. `last` is set for a range, as in CASE 1 TO 5.
void check_case(Checker& c, Statement& s, int32_t id) {
  const BasicType selector = c.program.blocks[size_t(id)].type;
  auto check_value = [&](ExprPtr& e) {
    check_expression(c, e);
    if (e->type == BasicType::NONE || selector == BasicType::NONE) return;
    if ((e->type == BasicType::STRING) != (selector == BasicType::STRING)) {
      check_error(c, e->at, "Type mismatch: CASE and SELECT CASE differ in type");
      return;
    }
  };
  for (CaseTest& t : s.cases) {
    check_value(t.first);
    if (t.last) check_value(t.last);
  }
}

}  // namespace

void check_block_statement(Checker& c, Statement& s) {
  switch (s.kind) {
    case StatementKind::FOR:
      check_for(c, s);
      return;
    case StatementKind::NEXT:
      check_next(c, s);
      return;
    case StatementKind::WHILE:
      check_condition(c, s);
      s.block = block_open(c, BlockKind::WHILE, s.at);
      return;
    case StatementKind::WEND:
      s.block = block_innermost(c, BlockKind::WHILE, s.at, "WEND without WHILE");
      if (s.block >= 0) block_close(c, s.block);
      return;
    case StatementKind::DO:
      check_condition(c, s);
      s.block = block_open(c, BlockKind::DO, s.at);
      // For DO, `parts` marks that the condition is tested at the top. A LOOP that also carries a
      // condition is then rejected.
      if (!s.args.empty()) c.program.blocks[size_t(s.block)].parts = 1;  // tested at the top
      return;
    case StatementKind::LOOP:
      check_condition(c, s);
      s.block = block_innermost(c, BlockKind::DO, s.at, "LOOP without DO");
      if (s.block >= 0) {
        if (!s.args.empty() && c.program.blocks[size_t(s.block)].parts != 0)
          check_error(c, s.at, "a DO with a condition cannot end in a LOOP with one");
        block_close(c, s.block);
      }
      return;
    case StatementKind::EXIT_FOR:
      s.block = block_enclosing(c, BlockKind::FOR);
      if (s.block < 0) check_error(c, s.at, "EXIT FOR outside a FOR loop");
      return;
    case StatementKind::EXIT_DO:
      s.block = block_enclosing(c, BlockKind::DO);
      if (s.block < 0) check_error(c, s.at, "EXIT DO outside a DO loop");
      return;
    case StatementKind::IF_BLOCK:
      check_condition(c, s);
      s.block = block_open(c, BlockKind::IF, s.at);
      return;
    case StatementKind::ELSEIF:
      check_condition(c, s);
      s.block = block_innermost(c, BlockKind::IF, s.at, "ELSEIF without block IF");
      if (s.block >= 0) {
        Block& b = c.program.blocks[size_t(s.block)];
        if (b.has_else) check_error(c, s.at, "ELSEIF after ELSE");
        // For IF, `parts` counts the sections after the opening line. IF, ELSEIF, ELSE and END IF
        // leave it at 2.
        ++b.parts;
      }
      return;
    case StatementKind::ELSE:
      s.block = block_innermost(c, BlockKind::IF, s.at, "ELSE without IF");
      if (s.block >= 0) {
        Block& b = c.program.blocks[size_t(s.block)];
        if (b.has_else) check_error(c, s.at, "a second ELSE in one IF");
        b.has_else = true;
        ++b.parts;
      }
      return;
    case StatementKind::END_IF:
      s.block = block_innermost(c, BlockKind::IF, s.at, "END IF without block IF");
      if (s.block >= 0) block_close(c, s.block);
      return;
    case StatementKind::SELECT_CASE:
      check_expression(c, s.args[0]);
      s.block = block_open(c, BlockKind::SELECT, s.at);
      // The selector's type is kept on the block for check_case.
      c.program.blocks[size_t(s.block)].type = s.args[0]->type;
      return;
    case StatementKind::CASE:
    case StatementKind::CASE_ELSE:
      s.block = block_innermost(c, BlockKind::SELECT, s.at, "CASE without SELECT CASE");
      if (s.block >= 0) {
        Block& b = c.program.blocks[size_t(s.block)];
        if (b.has_else) check_error(c, s.at, "CASE after CASE ELSE");
        // CASE ELSE sets has_else so that any later CASE is reported. `parts` counts every CASE
        // clause, including CASE ELSE.
        if (s.kind == StatementKind::CASE_ELSE) b.has_else = true;
        else check_case(c, s, s.block);
        ++b.parts;
      }
      return;
    case StatementKind::END_SELECT:
      s.block = block_innermost(c, BlockKind::SELECT, s.at, "END SELECT without SELECT CASE");
      if (s.block >= 0) block_close(c, s.block);
      return;
    default:
      return;
  }
}

// Runs after the last statement. Each construct still open is reported at its opening position,
// from the outermost to the innermost, and the stack is emptied.
void check_blocks_closed(Checker& c) {
  for (int32_t id : c.open_blocks) {
    const Block& b = c.program.blocks[size_t(id)];
    check_error(c, b.at, std::string(block_opening(b.kind)) + " without " + block_closing(b.kind));
  }
  c.open_blocks.clear();
}
