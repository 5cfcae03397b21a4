// Expressions: the type of every node by BASIC's rules, explicit conversions, names
// resolved to variables, array elements, constants and FN functions, built-in functions
// checked against their forms, and CONST values folded.
#include "basc/checker/checker_internal.h"

#include <cmath>

// Returns whichever enumerator compares greater; the callers treat that as the wider of two
// numeric types.
BasicType type_wider(BasicType a, BasicType b) { return a > b ? a : b; }

// Wraps the node in a CONVERT carrying the target type, and the original becomes its only
// argument; `e` is replaced in place. It does nothing when the node is null, already of that type,
// or either type is not numeric. Strings are therefore never wrapped, and a string/number mismatch
// is left for callers to report.
void convert_to(ExprPtr& e, BasicType type) {
  if (!e || e->type == type || !type_is_numeric(e->type) || !type_is_numeric(type)) return;
  ExprPtr wrapper = expr_new(ExprKind::CONVERT, e->at);
  wrapper->type = type;
  wrapper->args.push_back(std::move(e));
  e = std::move(wrapper);
}

// Types a numeric literal, reporting and returning NONE when it does not fit. For a decimal
// literal without a suffix: a D exponent gives DOUBLE; a whole number gives INTEGER up to 32767
// and LONG up to 2147483647. Otherwise more than 7 digits, or a value that overflows single
// precision, gives DOUBLE, and anything else SINGLE. So 40000 is LONG, 1.5 is SINGLE and
// 12345678.9 is DOUBLE.
BasicType literal_type(Checker& c, Expr& e) {
  NumberLiteral& n = e.number;
  auto overflow = [&] {
    check_error(c, e.at, "Overflow: the constant does not fit its type");
    return BasicType::NONE;
  };
  if (n.radix != 10) {
    if (n.integer_overflow) return overflow();
    if (n.suffix == '&' || n.integer > 0xFFFF) {
      if (n.integer > 0xFFFFFFFFull) return overflow();
      // The 32-bit pattern is read as signed, so &HFFFFFFFF becomes -1.
      n.value = double(int32_t(uint32_t(n.integer)));
      return BasicType::LONG;
    }
    if (n.suffix == '%' && n.integer > 0xFFFF) return overflow();
    // A value up to 0xFFFF is read as a signed 16-bit pattern: &H8000 becomes -32768 and &HFFFF
    // becomes -1.
    n.value = double(int16_t(uint16_t(n.integer)));
    return BasicType::INTEGER;
  }
  if (n.exponent_overflow) return overflow();
  // A whole number has no point and no exponent, and its digits fit the parsed integer.
  const bool integral = !n.has_point && n.exponent == 0 && !n.integer_overflow;
  switch (n.suffix) {
    case '%':
      // With a % suffix, a number that is not whole gets the "whole number" error and a whole one
      // over 32767 gets Overflow: 1.5% and 40000% respectively.
      if (!integral || n.integer > 32767) {
        if (integral) return overflow();
        check_error(c, e.at, "an INTEGER constant must be a whole number");
        return BasicType::NONE;
      }
      n.value = double(n.integer);
      return BasicType::INTEGER;
    case '&':
      if (!integral || n.integer > 2147483647) {
        if (integral) return overflow();
        check_error(c, e.at, "a LONG constant must be a whole number");
        return BasicType::NONE;
      }
      n.value = double(n.integer);
      return BasicType::LONG;
    case '!':
      if (std::isinf(n.single)) return overflow();
      return BasicType::SINGLE;
    case '#':
      return BasicType::DOUBLE;
    default:
      break;
  }
  if (n.exponent == 'D') return BasicType::DOUBLE;
  if (integral) {
    if (n.integer <= 32767) return BasicType::INTEGER;
    if (n.integer <= 2147483647) return BasicType::LONG;
  }
  // Eight or more significant digits do not keep their precision in SINGLE, so such literals
  // become DOUBLE.
  if (n.digits > 7) return BasicType::DOUBLE;
  if (std::isinf(n.single)) return BasicType::DOUBLE;
  return BasicType::SINGLE;
}

namespace {

// The kind of value each argument position must hold, checked by check_argument.
enum ArgKind : uint8_t { N, S };  // numeric, string

// One row per built-in function: the allowed argument count and, in `kinds`, one ArgKind per
// position. Three slots cover the largest `most` in the table.
struct FunctionForm {
  Keyword keyword;
  int8_t least, most;       // argument counts
  ArgKind kinds[3];
  BasicType result;         // NONE: by the first argument's type (see check_function)
};

// Result NONE means: the numeric argument's own type (ABS, INT, FIX), or SINGLE unless the
// argument is DOUBLE (the mathematical functions).
constexpr FunctionForm FUNCTION_FORMS[] = {
    {KW_ABS, 1, 1, {N}, BasicType::NONE},
    {KW_SGN, 1, 1, {N}, BasicType::INTEGER},
    {KW_INT, 1, 1, {N}, BasicType::NONE},
    {KW_FIX, 1, 1, {N}, BasicType::NONE},
    {KW_CINT, 1, 1, {N}, BasicType::INTEGER},
    {KW_CLNG, 1, 1, {N}, BasicType::LONG},
    {KW_CSNG, 1, 1, {N}, BasicType::SINGLE},
    {KW_CDBL, 1, 1, {N}, BasicType::DOUBLE},
    {KW_SQR, 1, 1, {N}, BasicType::NONE},
    {KW_SIN, 1, 1, {N}, BasicType::NONE},
    {KW_COS, 1, 1, {N}, BasicType::NONE},
    {KW_TAN, 1, 1, {N}, BasicType::NONE},
    {KW_ATN, 1, 1, {N}, BasicType::NONE},
    {KW_LOG, 1, 1, {N}, BasicType::NONE},
    {KW_EXP, 1, 1, {N}, BasicType::NONE},
    {KW_RND, 0, 1, {N}, BasicType::SINGLE},
    {KW_TIMER, 0, 0, {}, BasicType::SINGLE},
    {KW_LEN, 1, 1, {S}, BasicType::LONG},
    {KW_LEFT_S, 2, 2, {S, N}, BasicType::STRING},
    {KW_RIGHT_S, 2, 2, {S, N}, BasicType::STRING},
    {KW_MID_S, 2, 3, {S, N, N}, BasicType::STRING},
    {KW_CHR_S, 1, 1, {N}, BasicType::STRING},
    {KW_ASC, 1, 1, {S}, BasicType::INTEGER},
    {KW_MKI_S, 1, 1, {N}, BasicType::STRING},
    {KW_MKL_S, 1, 1, {N}, BasicType::STRING},
    {KW_MKS_S, 1, 1, {N}, BasicType::STRING},
    {KW_MKD_S, 1, 1, {N}, BasicType::STRING},
    {KW_MKSMBF_S, 1, 1, {N}, BasicType::STRING},
    {KW_MKDMBF_S, 1, 1, {N}, BasicType::STRING},
    {KW_CVI, 1, 1, {S}, BasicType::INTEGER},
    {KW_CVL, 1, 1, {S}, BasicType::LONG},
    {KW_CVS, 1, 1, {S}, BasicType::SINGLE},
    {KW_CVD, 1, 1, {S}, BasicType::DOUBLE},
    {KW_CVSMBF, 1, 1, {S}, BasicType::SINGLE},
    {KW_CVDMBF, 1, 1, {S}, BasicType::DOUBLE},
    {KW_STR_S, 1, 1, {N}, BasicType::STRING},
    {KW_VAL, 1, 1, {S}, BasicType::DOUBLE},
    {KW_INSTR, 2, 3, {N, S, S}, BasicType::LONG},  // the start is optional: see check_function
    {KW_UCASE_S, 1, 1, {S}, BasicType::STRING},
    {KW_LCASE_S, 1, 1, {S}, BasicType::STRING},
    {KW_LTRIM_S, 1, 1, {S}, BasicType::STRING},
    {KW_RTRIM_S, 1, 1, {S}, BasicType::STRING},
    {KW_SPACE_S, 1, 1, {N}, BasicType::STRING},
    {KW_STRING_S, 2, 2, {N, N}, BasicType::STRING},  // the second may be a string too
    {KW_HEX_S, 1, 1, {N}, BasicType::STRING},
    {KW_OCT_S, 1, 1, {N}, BasicType::STRING},
    {KW_INKEY_S, 0, 0, {}, BasicType::STRING},
    {KW_DATE_S, 0, 0, {}, BasicType::STRING},
    {KW_TIME_S, 0, 0, {}, BasicType::STRING},
    {KW_POS, 1, 1, {N}, BasicType::INTEGER},
    {KW_CSRLIN, 0, 0, {}, BasicType::INTEGER},
    {KW_COMMAND_S, 0, 0, {}, BasicType::STRING},
    {KW_PEEK, 1, 1, {N}, BasicType::INTEGER},
    {KW_FRE, 1, 1, {N}, BasicType::LONG},  // a string argument too
    {KW_ENVIRON_S, 1, 1, {N}, BasicType::STRING},  // a name or an entry's number
    {KW_SCREEN, 2, 3, {N, N, N}, BasicType::INTEGER},
    {KW_ERR, 0, 0, {}, BasicType::INTEGER},
    {KW_ERL, 0, 0, {}, BasicType::LONG},
    {KW_EOF, 1, 1, {N}, BasicType::INTEGER},
    {KW_LOF, 1, 1, {N}, BasicType::LONG},
    {KW_LOC, 1, 1, {N}, BasicType::LONG},
    {KW_SEEK, 1, 1, {N}, BasicType::LONG},
    {KW_FREEFILE, 0, 0, {}, BasicType::INTEGER},
    {KW_INPUT_S, 1, 2, {N, N}, BasicType::STRING},
};

// Linear search of the table. A null result makes check_function report the function as
// unsupported.
const FunctionForm* function_form(Keyword k) {
  for (const FunctionForm& f : FUNCTION_FORMS)
    if (f.keyword == k) return &f;
  return nullptr;
}

// Checks one argument against its ArgKind; a false result means an error was reported.
bool check_argument(Checker& c, ExprPtr& e, ArgKind kind) {
  return kind == N ? check_numeric(c, e) : check_string(c, e);
}

// LBOUND and UBOUND are checked elsewhere, and a LEN claimed by record_len_check is finished
// there. Otherwise the count is checked against the form, then each argument's kind, then the
// result type is set. On any failure e->type stays as it was.
void check_function(Checker& c, ExprPtr& e) {
  if (e->function == KW_LBOUND || e->function == KW_UBOUND) {
    check_bound_function(c, e);
    return;
  }
  if (record_len_check(c, e)) return;
  const FunctionForm* f = function_form(e->function);
  if (!f) {
    check_error(c, e->at, "function " + std::string(keyword_text(e->function)) + " is not supported");
    return;
  }
  const std::string name(keyword_text(e->function));
  const auto count = int32_t(e->args.size());
  // has_arguments tells RND() with empty parentheses apart from a bare RND; both have zero
  // arguments.
  if (e->function == KW_RND && e->has_arguments && count == 0) {
    check_error(c, e->at, "RND() needs an argument, or no parentheses");
    return;
  }
  // The message gives a range when the counts differ: MID$ with one argument gets "takes 2 to 3
  // arguments".
  if (count < f->least || count > f->most) {
    check_error(c, e->at, name + " takes " +
                              (f->least == f->most ? std::to_string(f->least)
                                                   : std::to_string(f->least) + " to " + std::to_string(f->most)) +
                              (f->most == 1 ? " argument" : " arguments"));
    return;
  }
  bool ok = true;
  // The table's kinds {N, S, S} fit only the three-argument form. With two arguments both are
  // strings, so first_string shifts to 0 for INSTR(a$, "x").
  if (e->function == KW_INSTR) {
    // INSTR([start,] text, search)
    size_t first_string = count == 3 ? 1 : 0;
    if (count == 3) ok = check_numeric(c, e->args[0]);
    ok = check_string(c, e->args[first_string]) && ok;
    ok = check_string(c, e->args[first_string + 1]) && ok;
  } else if (e->function == KW_STRING_S) {
    ok = check_numeric(c, e->args[0]);
    check_expression(c, e->args[1]);
    ok = ok && e->args[1]->type != BasicType::NONE;
  } else if (e->function == KW_FRE || e->function == KW_ENVIRON_S) {
    check_expression(c, e->args[0]);
    ok = e->args[0]->type != BasicType::NONE;
  } else {
    // check_argument is called before `&& ok`, so every argument is checked and each error
    // reported, even after an earlier one fails.
    for (int32_t i = 0; i < count; ++i) ok = check_argument(c, e->args[size_t(i)], f->kinds[i]) && ok;
  }
  if (!ok) return;
  if (f->result != BasicType::NONE) {
    e->type = f->result;
    return;
  }
  // Result NONE: ABS, INT and FIX keep their argument's type unconverted. The other functions give
  // DOUBLE only for a DOUBLE argument outside GW-BASIC, else SINGLE, and their argument is
  // converted to that. SQR(2%) is SINGLE with its argument wrapped in a CONVERT.
  const BasicType argument = e->args[0]->type;
  switch (e->function) {
    case KW_ABS: case KW_INT: case KW_FIX:
      e->type = argument;
      return;
    default:
      // GW-BASIC's mathematical functions work in single precision only.
      e->type = argument == BasicType::DOUBLE && c.program.dialect != Dialect::GW ? BasicType::DOUBLE
                                                                                : BasicType::SINGLE;
      convert_to(e->args[0], e->type);
      return;
  }
}

// A name is tried in turn as a DEF FN parameter, a name claimed by check_procedure_name, an FN
// function, a CONST, a scalar and an array element; the first match finishes it.
void check_name(Checker& c, ExprPtr& e) {
  Expr& n = *e;
  const std::string& name = n.text;
  // A DEF FN parameter inside its function's body.
  if (c.parameters && !n.has_arguments) {
    for (Symbol* p : *c.parameters) {
      // Without a suffix, a parameter matches when its type is the one the bare name would be
      // given by name_type.
      if (p->name == name && (n.suffix == 0 ? p->type == name_type(c, name, 0, false)
                                            : p->type == type_of_suffix(n.suffix))) {
        n.symbol = p;
        n.type = p->type;
        return;
      }
    }
  }
  if (check_procedure_name(c, e, false)) return;
  // A name beginning with FN and longer than two characters calls a DEF FN function, looked up by
  // name and type. Each argument must be a string or a number as its parameter is, and numbers are
  // converted to the parameter's type.
  if (name.size() > 2 && name.compare(0, 2, "FN") == 0) {
    const BasicType type = name_type(c, name, n.suffix, false);
    auto it = c.functions.find({name, type});
    if (it == c.functions.end()) {
      check_error(c, n.at, "function " + name + (n.suffix ? std::string(1, n.suffix) : "") + " is not defined");
      return;
    }
    Symbol* f = it->second;
    if (n.args.size() != f->parameters.size()) {
      const size_t count = f->parameters.size();
      check_error(c, n.at, name + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments"));
      return;
    }
    for (size_t i = 0; i < n.args.size(); ++i) {
      const BasicType want = f->parameters[i]->type;
      if (want == BasicType::STRING ? !check_string(c, n.args[i]) : !check_numeric(c, n.args[i])) return;
      convert_to(n.args[i], want);
    }
    n.symbol = f;
    n.type = f->type;
    return;
  }
  // A CONST is replaced by a fresh literal node, so the caller's pointer now holds the literal. A
  // suffix is allowed when it names the constant's type or both types are numeric. So N# passes
  // for CONST N = 10, but the literal keeps the constant's own type.
  if (!n.has_arguments) {
    if (auto it = c.constants.find(name); it != c.constants.end()) {
      const ConstValue& v = it->second;
      if (n.suffix != 0 && type_of_suffix(n.suffix) != v.type &&
          !(type_is_numeric(v.type) && type_is_numeric(type_of_suffix(n.suffix)))) {
        check_error(c, n.at, "constant " + name + " is not of type " + type_name(type_of_suffix(n.suffix)));
        return;
      }
      ExprPtr literal = expr_new(v.type == BasicType::STRING ? ExprKind::STRING : ExprKind::NUMBER, n.at);
      literal->type = v.type;
      literal->text = v.text;
      literal->number.value = v.number;
      literal->number.single = float(v.number);
      e = std::move(literal);
      return;
    }
    const BasicType type = name_type(c, name, n.suffix, false);
    if (n.suffix != 0) {
      // A suffix naming a type other than the one given to the name by an AS declaration is
      // reported.
      if (auto it = c.declared_scalars.find(name); it != c.declared_scalars.end() && it->second != type) {
        check_error(c, n.at, name + " was declared AS " + type_name(it->second));
        return;
      }
    }
    n.symbol = scalar_symbol(c, name, type, n.at);
    n.type = type;
    return;
  }
  // An array element.
  const BasicType type = name_type(c, name, n.suffix, true);
  // Every subscript must be numeric; the first failure stops here, leaving the node without a
  // symbol. The subscript count goes to array_symbol.
  for (ExprPtr& index : n.args)
    if (!check_numeric(c, index)) return;
  n.symbol = array_symbol(c, name, type, int32_t(n.args.size()), n.at);
  n.type = type;
}

// Reports the mismatch and returns false, so callers can return its result directly.
bool mismatch(Checker& c, const Expr& e) {
  check_error(c, e.at, "Type mismatch");
  return false;
}

// Both operands are checked first; if either is NONE, an error was already reported and this node
// stays NONE. After the switch both operands are converted to the result type. 1% + 2.5 is SINGLE,
// with the left side wrapped in a CONVERT.
void check_binary(Checker& c, ExprPtr& e) {
  Expr& b = *e;
  check_expression(c, b.args[0]);
  check_expression(c, b.args[1]);
  const BasicType l = b.args[0]->type, r = b.args[1]->type;
  if (l == BasicType::NONE || r == BasicType::NONE) return;
  const bool strings = l == BasicType::STRING && r == BasicType::STRING;
  const bool numbers = type_is_numeric(l) && type_is_numeric(r);
  const bool gw = c.program.dialect == Dialect::GW;
  switch (b.op) {
    case Operator::ADD:
      if (strings) {
        b.type = BasicType::STRING;
        return;
      }
      // ADD without two strings is handled as arithmetic.
      [[fallthrough]];
    case Operator::SUBTRACT:
    case Operator::MULTIPLY: {
      if (!numbers) {
        mismatch(c, b);
        return;
      }
      BasicType t = type_wider(l, r);
      // GW-BASIC carries on in single precision where an INTEGER result would overflow.
      if (gw && t == BasicType::INTEGER) t = BasicType::SINGLE;
      b.type = t;
      break;
    }
    case Operator::DIVIDE:
    case Operator::POWER:
      if (!numbers) {
        mismatch(c, b);
        return;
      }
      b.type = type_wider(l, r) == BasicType::DOUBLE ? BasicType::DOUBLE : BasicType::SINGLE;
      // GW-BASIC raises to a power in single precision only.
      if (gw && b.op == Operator::POWER) b.type = BasicType::SINGLE;
      break;
    case Operator::INTEGER_DIVIDE:
    case Operator::MODULO:
    case Operator::AND:
    case Operator::OR:
    case Operator::XOR:
    case Operator::EQV:
    case Operator::IMP:
      if (!numbers) {
        mismatch(c, b);
        return;
      }
      b.type = (gw || (l == BasicType::INTEGER && r == BasicType::INTEGER)) ? BasicType::INTEGER : BasicType::LONG;
      break;
    case Operator::EQUAL:
    case Operator::NOT_EQUAL:
    case Operator::LESS:
    case Operator::GREATER:
    case Operator::LESS_EQUAL:
    case Operator::GREATER_EQUAL:
      if (strings) {
        b.type = BasicType::INTEGER;
        return;
      }
      if (!numbers) {
        mismatch(c, b);
        return;
      }
      // The operands are widened to their common type, not to the INTEGER result, so this case
      // returns before the final conversion.
      convert_to(b.args[0], type_wider(l, r));
      convert_to(b.args[1], type_wider(l, r));
      b.type = BasicType::INTEGER;
      return;
    default:
      return;
  }
  // Reached only through a `break`, that is for arithmetic and integer operators.
  convert_to(b.args[0], b.type);
  convert_to(b.args[1], b.type);
}

// NOT gives INTEGER or LONG as the integer operators do. Unary plus removes itself, and negation
// of a literal is folded into the literal; any other negation keeps its operand's type.
void check_unary(Checker& c, ExprPtr& e) {
  Expr& u = *e;
  if (!check_numeric(c, u.args[0])) return;
  const BasicType t = u.args[0]->type;
  if (u.op == Operator::NOT) {
    u.type = (t == BasicType::INTEGER || c.program.dialect == Dialect::GW) ? BasicType::INTEGER : BasicType::LONG;
    convert_to(u.args[0], u.type);
    return;
  }
  if (u.op == Operator::PLUS) {
    // The operand is moved into a local before `e` is replaced, so replacing the node that holds
    // it cannot destroy it.
    ExprPtr inner = std::move(u.args[0]);
    e = std::move(inner);
    return;
  }
  // A negated literal is a literal: -32768 stays a whole constant.
  if (u.args[0]->kind == ExprKind::NUMBER) {
    ExprPtr literal = std::move(u.args[0]);
    literal->at = u.at;
    literal->number.value = -literal->number.value;
    literal->number.single = -literal->number.single;
    // literal_type makes 32768 LONG, and its negation fits INTEGER. Likewise a plain 2147483648 is
    // DOUBLE, and its negation fits LONG.
    if (literal->type == BasicType::LONG && literal->number.value == -32768) literal->type = BasicType::INTEGER;
    if (literal->type == BasicType::DOUBLE && literal->number.value == -2147483648.0 && !literal->number.has_point &&
        !literal->number.exponent && literal->number.suffix == 0)
      literal->type = BasicType::LONG;
    e = std::move(literal);
    return;
  }
  u.type = t;
}

}  // namespace

// A NUMBER is typed only while its type is still NONE. CONVERT and FIELD nodes are returned as
// they are. For a NAME, record_name_check may claim the node; otherwise check_name resolves it and
// record_name_finish runs on the result.
void check_expression(Checker& c, ExprPtr& e) {
  if (!e) return;
  switch (e->kind) {
    case ExprKind::NUMBER:
      if (e->type == BasicType::NONE) e->type = literal_type(c, *e);
      return;
    case ExprKind::STRING:
      e->type = BasicType::STRING;
      return;
    case ExprKind::NAME:
      if (record_name_check(c, e)) return;
      check_name(c, e);
      record_name_finish(c, *e);
      return;
    case ExprKind::FUNCTION:
      check_function(c, e);
      return;
    case ExprKind::UNARY:
      check_unary(c, e);
      return;
    case ExprKind::BINARY:
      check_binary(c, e);
      return;
    case ExprKind::CONVERT:
    case ExprKind::FIELD:
      return;
  }
}

// NONE means an error was already reported, so it returns false without a second report. Any other
// non-numeric type is a mismatch.
bool check_numeric(Checker& c, ExprPtr& e) {
  check_expression(c, e);
  if (e->type == BasicType::NONE) return false;
  if (!type_is_numeric(e->type)) return mismatch(c, *e);
  return true;
}

bool check_string(Checker& c, ExprPtr& e) {
  check_expression(c, e);
  if (e->type == BasicType::NONE) return false;
  if (e->type != BasicType::STRING) return mismatch(c, *e);
  return true;
}

// An assignment target must be a name; FN functions and constants are refused. A name claimed by
// check_procedure_name in its assignment form is valid when it got a type.
bool check_target(Checker& c, ExprPtr& e) {
  if (e->kind != ExprKind::NAME) {
    check_error(c, e->at, "expected a variable");
    return false;
  }
  if (check_procedure_name(c, e, true)) return e->type != BasicType::NONE;
  if (e->text.size() > 2 && e->text.compare(0, 2, "FN") == 0) {
    check_error(c, e->at, "cannot assign to function " + e->text);
    return false;
  }
  if (!e->has_arguments && c.constants.count(e->text)) {
    check_error(c, e->at, "cannot assign to constant " + e->text);
    return false;
  }
  check_expression(c, e);
  return e->type != BasicType::NONE;
}

// ---- Constant folding -------------------------------------------------------------------------

bool fold_constant(Checker& c, const Expr& e, ConstValue& out) {
  // Computes an expression's value at compile time without changing the tree; false means it is
  // not constant. That covers non-CONST names, functions, division by zero, string operators other
  // than +, and results that are not finite. A literal is typed on a copy because `e` is const.
  switch (e.kind) {
    case ExprKind::NUMBER: {
      Expr copy = Expr{};
      copy.kind = ExprKind::NUMBER;
      copy.at = e.at;
      copy.number = e.number;
      copy.type = e.type;
      if (copy.type == BasicType::NONE) copy.type = literal_type(c, copy);
      if (copy.type == BasicType::NONE) return false;
      out.type = copy.type;
      // A SINGLE value is read from the literal's float field, so it carries single-precision
      // rounding.
      out.number = copy.type == BasicType::SINGLE ? double(copy.number.single) : copy.number.value;
      return true;
    }
    case ExprKind::STRING:
      out.type = BasicType::STRING;
      out.text = e.text;
      return true;
    case ExprKind::NAME:
      if (!e.has_arguments) {
        if (auto it = c.constants.find(e.text); it != c.constants.end()) {
          out = it->second;
          return true;
        }
      }
      return false;
    case ExprKind::UNARY: {
      ConstValue v;
      if (!fold_constant(c, *e.args[0], v) || v.type == BasicType::STRING) return false;
      out = v;
      if (e.op == Operator::NEGATE) out.number = -v.number;
      else if (e.op == Operator::NOT) {
        // NOT rounds to the nearest whole number, then complements the bits: NOT 5 is -6. The
        // result is INTEGER only for an INTEGER operand.
        out.number = double(~int64_t(std::nearbyint(v.number)));
        out.type = v.type == BasicType::INTEGER ? BasicType::INTEGER : BasicType::LONG;
      }
      return true;
    }
    case ExprKind::BINARY: {
      ConstValue l, r;
      if (!fold_constant(c, *e.args[0], l) || !fold_constant(c, *e.args[1], r)) return false;
      if (l.type == BasicType::STRING || r.type == BasicType::STRING) {
        if (l.type != r.type) return false;
        if (e.op == Operator::ADD) {
          out.type = BasicType::STRING;
          out.text = l.text + r.text;
          return true;
        }
        return false;
      }
      const double a = l.number, b = r.number;
      const BasicType wide = type_wider(l.type, r.type);
      out.type = wide;
      const auto ia = int64_t(std::nearbyint(a)), ib = int64_t(std::nearbyint(b));
      const BasicType integral =
          l.type == BasicType::INTEGER && r.type == BasicType::INTEGER ? BasicType::INTEGER : BasicType::LONG;
      // 200 * 200 on INTEGER constants gives 40000, which the checks after the switch turn into a
      // LONG. Comparisons give -1 for true and 0 for false.
      switch (e.op) {
        case Operator::ADD: out.number = a + b; break;
        case Operator::SUBTRACT: out.number = a - b; break;
        case Operator::MULTIPLY: out.number = a * b; break;
        case Operator::DIVIDE:
          if (b == 0) return false;
          out.number = a / b;
          out.type = wide == BasicType::DOUBLE ? BasicType::DOUBLE : BasicType::SINGLE;
          break;
        case Operator::POWER:
          out.number = std::pow(a, b);
          out.type = wide == BasicType::DOUBLE ? BasicType::DOUBLE : BasicType::SINGLE;
          break;
        case Operator::INTEGER_DIVIDE:
          if (ib == 0) return false;
          out.number = double(ia / ib);
          out.type = integral;
          break;
        case Operator::MODULO:
          if (ib == 0) return false;
          out.number = double(ia % ib);
          out.type = integral;
          break;
        case Operator::AND: out.number = double(ia & ib); out.type = integral; break;
        case Operator::OR: out.number = double(ia | ib); out.type = integral; break;
        case Operator::XOR: out.number = double(ia ^ ib); out.type = integral; break;
        case Operator::EQV: out.number = double(~(ia ^ ib)); out.type = integral; break;
        case Operator::IMP: out.number = double(~ia | ib); out.type = integral; break;
        case Operator::EQUAL: out.number = a == b ? -1 : 0; out.type = BasicType::INTEGER; break;
        case Operator::NOT_EQUAL: out.number = a != b ? -1 : 0; out.type = BasicType::INTEGER; break;
        case Operator::LESS: out.number = a < b ? -1 : 0; out.type = BasicType::INTEGER; break;
        case Operator::GREATER: out.number = a > b ? -1 : 0; out.type = BasicType::INTEGER; break;
        case Operator::LESS_EQUAL: out.number = a <= b ? -1 : 0; out.type = BasicType::INTEGER; break;
        case Operator::GREATER_EQUAL: out.number = a >= b ? -1 : 0; out.type = BasicType::INTEGER; break;
        default: return false;
      }
      // A whole result that outgrows its integer type is a constant of the next type.
      if (out.type == BasicType::INTEGER && (out.number > 32767 || out.number < -32768)) out.type = BasicType::LONG;
      if (out.type == BasicType::LONG && (out.number > 2147483647.0 || out.number < -2147483648.0))
        out.type = BasicType::DOUBLE;
      // A SINGLE result is rounded to float precision. A result that overflows to infinity, such
      // as 10 ^ 400, fails the finite test and is not a constant.
      if (out.type == BasicType::SINGLE) out.number = double(float(out.number));
      return std::isfinite(out.number);
    }
    default:
      return false;
  }
}
