// Statements: each form's operands typed and its variables resolved. The constructs that
// span statements are paired in check_blocks.cpp.
#include "basc/checker/checker_internal.h"

namespace {

// Assigning a value of type `from` to a variable of type `to`.
bool assignable(Checker& c, SourcePosition at, BasicType to, BasicType from) {
  // NONE on either side means an error was already reported, so this fails without a second
  // message.
  if (to == BasicType::NONE || from == BasicType::NONE) return false;
  // Only string against number is a mismatch. Any two numeric types pass, and the caller then
  // converts the value with convert_to.
  if ((to == BasicType::STRING) != (from == BasicType::STRING)) {
    check_error(c, at, "Type mismatch");
    return false;
  }
  return true;
}

void check_optional_numbers(Checker& c, Statement& s) {
  // Null arguments are operands left out, so they are skipped.
  for (ExprPtr& a : s.args)
    if (a) check_numeric(c, a);
}

void check_let(Checker& c, Statement& s) {
  // The target is checked first, then the value, each with whole records allowed. A record
  // assignment ends after the record check, since no conversion applies to it.
  if (!record_target_check(c, s.targets[0])) return;
  if (!record_expression_check(c, s.args[0])) return;
  if (!record_assignment_check(c, *s.targets[0], *s.args[0])) return;
  if (s.targets[0]->type == BasicType::RECORD) return;
  if (!assignable(c, s.args[0]->at, s.targets[0]->type, s.args[0]->type)) return;
  convert_to(s.args[0], s.targets[0]->type);
}

void check_print(Checker& c, Statement& s) {
  check_file_number(c, s);
  // The # file number is checked first, then the USING format in args[0]. EXPRESSION items may
  // have any type, while the other item kinds only carry an optional number.
  if (!s.args.empty()) check_string(c, s.args[0]);  // PRINT USING's format
  for (PrintItem& item : s.print) {
    if (item.kind == PrintItemKind::EXPRESSION) check_expression(c, item.value);
    else if (item.value) check_numeric(c, item.value);
  }
}

void check_input(Checker& c, Statement& s) {
  check_file_number(c, s);
  // Reported once, but every target is still checked.
  if (s.targets.size() > 256) check_error(c, s.at, "INPUT reads at most 256 variables");
  for (ExprPtr& t : s.targets) {
    if (!check_target(c, t)) continue;
    if (s.kind == StatementKind::LINE_INPUT && t->type != BasicType::STRING)
      check_error(c, t->at, "LINE INPUT needs a string variable");
  }
}

}  // namespace

bool declared_type(Checker& c, const DimItem& item, BasicType& type) {
  // Without AS the name's own type is used and nothing is recorded, so this path never fails.
  type = type_of_suffix(item.suffix);
  if (item.as_type == BasicType::NONE) {
    type = name_type(c, item.name, item.suffix, item.is_array);
    return true;
  }
  // A suffix, if one is written, must name the AS type: a$ AS INTEGER is reported.
  if (type != BasicType::NONE && type != item.as_type) {
    check_error(c, item.at, "the suffix of " + item.name + " disagrees with AS " + type_name(item.as_type));
    return false;
  }
  type = item.as_type;
  // Scalars and arrays keep separate declarations, so x and x() may carry different AS types.
  auto& declared = item.is_array ? c.declared_arrays : c.declared_scalars;
  auto& known = item.is_array ? c.arrays : c.scalars;
  if (auto it = declared.find(item.name); it != declared.end() && it->second != type) {
    check_error(c, item.at, item.name + " was declared AS " + std::string(type_name(it->second)));
    return false;
  }
  // An AS given after the name was already used under its default type is reported. With X first
  // used as SINGLE, the key (X, SINGLE) is in c.scalars, so DIM X AS INTEGER fails.
  if (!declared.count(item.name) && known.count({item.name, name_type(c, item.name, 0, item.is_array)})) {
    check_error(c, item.at, item.name + " is used before its DIM AS (Duplicate definition)");
    return false;
  }
  declared[item.name] = type;
  return true;
}

namespace {

void check_dim(Checker& c, Statement& s) {
  // DIM SHARED inside a procedure rejects the whole statement, and none of its items is made.
  if (s.shared && c.procedure >= 0) {
    check_error(c, s.at, "DIM SHARED stands only in the module's code");
    return;
  }
  for (DimItem& item : s.dims) {
    BasicType type = BasicType::NONE;
    // A failed item is skipped, but the statement's other items are still checked.
    if (!declared_type(c, item, type)) continue;
    if (!item.is_array) {
      item.symbol = scalar_symbol(c, item.name, type, item.at);
      if (item.as_type != BasicType::NONE && !symbol_declare_as(c, item.symbol, item)) continue;
      // Shared variables are keyed by name and type, as symbols are.
      if (s.shared) c.shared_scalars[{item.name, type}] = item.symbol;
      continue;
    }
    bool ok = true;
    for (size_t d = 0; d < item.upper.size(); ++d) {
      // ok stands to the right of &&, so every bound is checked and reported even after one has
      // failed.
      if (item.lower[d]) ok = check_numeric(c, item.lower[d]) && ok;
      ok = check_numeric(c, item.upper[d]) && ok;
    }
    // Too many subscripts are reported before any symbol is made.
    if (item.upper.size() > 60) {
      check_error(c, item.at, "an array has at most 60 dimensions");
      continue;
    }
    // No symbol is made for an array whose bounds failed.
    if (!ok) continue;
    item.symbol = array_symbol(c, item.name, type, int32_t(item.upper.size()), item.at);
    if (item.as_type != BasicType::NONE && !symbol_declare_as(c, item.symbol, item)) continue;
    // Marked only after its AS type was accepted. REDIM takes this path too.
    item.symbol->dimensioned = true;
    check_array_allocation(c, s, item);
    if (s.shared) c.shared_arrays[{item.name, type}] = item.symbol;
  }
}

void check_def_fn(Checker& c, Statement& s) {
  Symbol* f = s.symbol;
  if (!f || s.args.empty()) return;
  // The body's names resolve against this function's parameters, and the outer list is put back
  // afterwards so an enclosing setting survives.
  const std::vector<Symbol*>* outer = c.parameters;
  c.parameters = &f->parameters;
  check_expression(c, s.args[0]);
  c.parameters = outer;
  // The body's value must match the function's type in kind, string or number, and is converted to
  // that type.
  if (!assignable(c, s.args[0]->at, f->type, s.args[0]->type)) return;
  convert_to(s.args[0], f->type);
}

void check_const(Checker& c, Statement& s) {
  for (ConstItem& item : s.consts) {
    ConstValue v;
    // When the value does not fold, check_expression reports any error inside it. The
    // not-a-constant error is reported only if the expression typed without one.
    if (!fold_constant(c, *item.value, v)) {
      check_expression(c, item.value);  // reports what is wrong in it, if anything
      if (item.value->type != BasicType::NONE)
        check_error(c, item.value->at, "CONST needs a value known before the program runs");
      continue;
    }
    // A suffix sets the constant's type, but only within its kind: a number under % becomes
    // INTEGER, while a string under a numeric suffix is a mismatch.
    const BasicType want = type_of_suffix(item.suffix);
    if (want != BasicType::NONE) {
      if ((want == BasicType::STRING) != (v.type == BasicType::STRING)) {
        check_error(c, item.value->at, "Type mismatch");
        continue;
      }
      v.type = want;
    }
    // A name already taken as a constant, or as a scalar under its default type, is a duplicate,
    // and the first definition stands.
    if (c.constants.count(item.name) || c.scalars.count({item.name, name_type(c, item.name, 0, false)})) {
      check_error(c, item.at, "Duplicate definition: " + item.name);
      continue;
    }
    c.constants[item.name] = v;
  }
}

}  // namespace

void check_statement(Checker& c, Statement& s) {
  // Recorded before dispatch, for the checks this statement reaches.
  c.statement_line = s.at.line;
  switch (s.kind) {
    case StatementKind::REM:
    case StatementKind::END:
    case StatementKind::STOP:
    case StatementKind::SYSTEM:
    case StatementKind::BEEP:
    case StatementKind::DATA:
    case StatementKind::GOTO:
    case StatementKind::RESTORE:
      return;
    case StatementKind::RUN:
      // RUN with an operand names a program, so it is checked as CHAIN is.
      if (!s.args.empty()) {
        check_chain_statement(c, s);
        return;
      }
      if (c.procedure >= 0) {
        check_error(c, s.at, "RUN inside a SUB or FUNCTION is not supported: leave the procedure first");
        return;
      }
      // RUN clears what CLEAR clears, then starts again.
      c.program.uses_clear = true;
      // runs_again is set only for a bare RUN; a RUN with a jump target keeps only the clearing.
      if (s.jumps.empty()) c.program.runs_again = true;
      return;
    case StatementKind::OPTION_BASE:
      // Reported when an array already exists, but option_base is still set from the operand's
      // integer afterwards.
      if (!c.program.arrays.empty())
        check_error(c, s.at, "OPTION BASE must come before the program uses an array");
      c.program.option_base = int32_t(s.args[0]->number.integer);
      return;
    case StatementKind::DEFTYPE:
      for (const LetterRange& r : s.letters)
        for (char l = r.first; l <= r.last; ++l) c.deftypes[size_t(l - 'A')] = s.deftype;
      return;
    case StatementKind::GOSUB:
      // Each GOSUB and ON GOSUB takes the next number from one program-wide counter.
      s.site = c.program.gosub_sites++;
      return;
    case StatementKind::RETURN:
      return;
    case StatementKind::LET:
      check_let(c, s);
      return;
    case StatementKind::PRINT:
      check_print(c, s);
      return;
    case StatementKind::INPUT:
    case StatementKind::LINE_INPUT:
      check_input(c, s);
      return;
    case StatementKind::IF:
      check_numeric(c, s.args[0]);
      // A one-line IF: its THEN and ELSE statements are checked here, recursively, after the
      // condition.
      for (Statement& t : s.then_part) check_statement(c, t);
      for (Statement& t : s.else_part) check_statement(c, t);
      return;
    case StatementKind::ON_GOTO:
      check_numeric(c, s.args[0]);
      return;
    case StatementKind::ON_GOSUB:
      check_numeric(c, s.args[0]);
      s.site = c.program.gosub_sites++;
      return;
    case StatementKind::IF_BLOCK:
    case StatementKind::ELSEIF:
    case StatementKind::ELSE:
    case StatementKind::END_IF:
    case StatementKind::FOR:
    case StatementKind::NEXT:
    case StatementKind::WHILE:
    case StatementKind::WEND:
    case StatementKind::DO:
    case StatementKind::LOOP:
    case StatementKind::EXIT_FOR:
    case StatementKind::EXIT_DO:
    case StatementKind::SELECT_CASE:
    case StatementKind::CASE:
    case StatementKind::CASE_ELSE:
    case StatementKind::END_SELECT:
      check_block_statement(c, s);
      return;
    case StatementKind::DIM:
    case StatementKind::REDIM:
      check_dim(c, s);
      return;
    case StatementKind::ERASE:
      check_erase(c, s);
      return;
    case StatementKind::METACOMMAND:
      check_metacommand(c, s);
      return;
    case StatementKind::READ:
      for (ExprPtr& t : s.targets) check_target(c, t);
      return;
    case StatementKind::DEF_FN:
      check_def_fn(c, s);
      return;
    case StatementKind::SWAP:
      // The types must match exactly, so an INTEGER and a LONG cannot be swapped. The second
      // target is checked only if the first passed.
      if (check_target(c, s.targets[0]) && check_target(c, s.targets[1]) &&
          s.targets[0]->type != s.targets[1]->type)
        check_error(c, s.targets[1]->at, "Type mismatch: SWAP needs two variables of one type");
      return;
    case StatementKind::RANDOMIZE:
    case StatementKind::CLS:
    case StatementKind::COLOR:
    case StatementKind::LOCATE:
    case StatementKind::SCREEN:
    case StatementKind::WIDTH:
    case StatementKind::VIEW_PRINT:
    case StatementKind::SLEEP:
    case StatementKind::DEF_SEG:
    case StatementKind::CLEAR:
      check_optional_numbers(c, s);
      // CLEAR shares the optional-numbers check and also marks the program as clearing.
      if (s.kind == StatementKind::CLEAR) c.program.uses_clear = true;
      return;
    case StatementKind::KEY_DISPLAY:
      return;
    case StatementKind::KILL:
    case StatementKind::ENVIRON:
      check_string(c, s.args[0]);
      return;
    case StatementKind::PCOPY:
      check_numeric(c, s.args[0]);
      check_numeric(c, s.args[1]);
      return;
    case StatementKind::MID_ASSIGN:
      if (check_target(c, s.targets[0]) && s.targets[0]->type != BasicType::STRING)
        check_error(c, s.targets[0]->at, "Type mismatch: MID$ needs a string variable");
      check_numeric(c, s.args[0]);
      // The length operand of MID$ is optional.
      if (s.args[1]) check_numeric(c, s.args[1]);
      check_string(c, s.args[2]);
      return;
    case StatementKind::CONST:
      check_const(c, s);
      return;
    case StatementKind::UNSUPPORTED:
      check_error(c, s.at, "statement " + s.name + " is not supported");
      return;
    case StatementKind::SUB:
    case StatementKind::FUNCTION:
    case StatementKind::END_SUB:
    case StatementKind::END_FUNCTION:
    case StatementKind::DECLARE:
    case StatementKind::CALL:
    case StatementKind::SHARED:
    case StatementKind::STATIC:
    case StatementKind::EXIT_SUB:
    case StatementKind::EXIT_FUNCTION:
    case StatementKind::DEF_FN_BLOCK:
    case StatementKind::END_DEF:
    case StatementKind::EXIT_DEF:
      check_procedure_statement(c, s);
      return;
    case StatementKind::ON_ERROR:
    case StatementKind::RESUME:
    case StatementKind::ERROR_RAISE:
    case StatementKind::ON_TIMER:
    case StatementKind::TIMER_SWITCH:
      check_error_handling(c, s);
      return;
    case StatementKind::OPEN:
    case StatementKind::CLOSE:
    case StatementKind::WRITE:
    case StatementKind::GET:
    case StatementKind::PUT:
    case StatementKind::SEEK:
    case StatementKind::NAME:
      check_file_statement(c, s);
      return;
    case StatementKind::CHAIN:
    case StatementKind::COMMON:
      check_chain_statement(c, s);
      return;
    case StatementKind::TYPE:
    case StatementKind::TYPE_FIELD:
    case StatementKind::END_TYPE:
      return;  // the record types are collected before the statements are checked
    case StatementKind::FIELD:
    case StatementKind::LSET:
    case StatementKind::RSET:
      check_field_statement(c, s);
      return;
    case StatementKind::ON_KEY:
    case StatementKind::KEY_SWITCH:
    case StatementKind::KEY_DEFINE:
      check_key_statement(c, s);
      return;
  }
}
