// Expressions as C++ expressions over the run-time's operations: checked arithmetic per
// type (integer overflow is error 6, division by zero error 11), conversions with BASIC's
// rounding, string operations under the protocol of temporaries.
#include "basc/emitter/emitter_internal.h"

namespace {

// The operation family of a numeric type: integer_add, long_add, single_add, double_add.
const char* family(BasicType t) {
  // The prefix of the run-time operation names. Types other than the four numeric ones give
  // "number".
  switch (t) {
    case BasicType::INTEGER: return "integer";
    case BasicType::LONG: return "long";
    case BasicType::SINGLE: return "single";
    case BasicType::DOUBLE: return "double";
    default: return "number";
  }
}

std::string call(const std::string& name, const std::string& a) { return name + "(" + a + ")"; }
std::string call(const std::string& name, const std::string& a, const std::string& b) {
  return name + "(" + a + ", " + b + ")";
}

// Worked example: CINT of a SINGLE s gives number_cint(double(s)), and CLNG of an INTEGER i gives
// int32_t(i). Widening to LONG from INTEGER and to DOUBLE are plain casts. A target outside the
// numeric types returns the text unchanged.
std::string conversion(const std::string& value, BasicType from, BasicType to) {
  if (from == to) return value;
  switch (to) {
    case BasicType::INTEGER:
      if (from == BasicType::LONG) return call("number_cint_long", value);
      return call("number_cint", from == BasicType::DOUBLE ? value : "double(" + value + ")");
    case BasicType::LONG:
      if (from == BasicType::INTEGER) return "int32_t(" + value + ")";
      return call("number_clng", from == BasicType::DOUBLE ? value : "double(" + value + ")");
    case BasicType::SINGLE:
      if (from == BasicType::DOUBLE) return call("number_csng", value);
      return "float(" + value + ")";
    case BasicType::DOUBLE:
      return "double(" + value + ")";
    default:
      return value;
  }
}

// Maps comparison operators to string functions. Anything outside the first five gives
// string_greater_equal, so only comparison operators should reach it.
std::string string_comparison(Operator op) {
  switch (op) {
    case Operator::EQUAL: return "string_equal";
    case Operator::NOT_EQUAL: return "string_not_equal";
    case Operator::LESS: return "string_less";
    case Operator::GREATER: return "string_greater";
    case Operator::LESS_EQUAL: return "string_less_equal";
    default: return "string_greater_equal";
  }
}

// The numeric counterpart. Its default likewise gives >=.
const char* numeric_comparison(Operator op) {
  switch (op) {
    case Operator::EQUAL: return "==";
    case Operator::NOT_EQUAL: return "!=";
    case Operator::LESS: return "<";
    case Operator::GREATER: return ">";
    case Operator::LESS_EQUAL: return "<=";
    default: return ">=";
  }
}

bool is_comparison(Operator op) {
  return op == Operator::EQUAL || op == Operator::NOT_EQUAL || op == Operator::LESS ||
         op == Operator::GREATER || op == Operator::LESS_EQUAL || op == Operator::GREATER_EQUAL;
}

// A comparison as the int32 -1 or 0 (string) or a C++ bool (numbers).
std::string comparison(Emitter& e, const Expr& x, bool* is_bool) {
  const Expr& l = *x.args[0];
  const Expr& r = *x.args[1];
  if (l.type == BasicType::STRING) {
    *is_bool = false;
    return call(string_comparison(x.op), emit_expression(e, l), emit_expression(e, r));
  }
  *is_bool = true;
  return "(" + emit_expression(e, l) + " " + numeric_comparison(x.op) + " " + emit_expression(e, r) + ")";
}

std::string binary(Emitter& e, const Expr& x) {
  const Expr& l = *x.args[0];
  const Expr& r = *x.args[1];
  if (is_comparison(x.op)) {
    bool is_bool = false;
    std::string c = comparison(e, x, &is_bool);
    // A numeric comparison yields a C++ bool, which truth_value turns into BASIC's value. A string
    // comparison's int result is narrowed to int16_t.
    return is_bool ? "truth_value(" + c + ")" : "int16_t(" + c + ")";
  }
  // A STRING result always means concatenation, whatever the operator.
  if (x.type == BasicType::STRING) return call("string_concat", emit_expression(e, l), emit_expression(e, r));
  const std::string a = emit_expression(e, l), b = emit_expression(e, r);
  const std::string f = family(x.type);
  const char* cast = cpp_type(x.type);
  switch (x.op) {
    case Operator::ADD: return call(f + "_add", a, b);
    case Operator::SUBTRACT: return call(f + "_subtract", a, b);
    case Operator::MULTIPLY: return call(f + "_multiply", a, b);
    case Operator::DIVIDE: return call(f + "_divide", a, b);
    case Operator::POWER: return call(f + "_power", a, b);
    case Operator::INTEGER_DIVIDE: return call(f + "_divide", a, b);
    case Operator::MODULO: return call(f + "_modulo", a, b);
    // The logical operators work bitwise on the operands and are cast back to the result type. For
    // example, with -1 and 0, EQV gives ~(-1 ^ 0) = 0 and IMP gives ~(-1) | 0 = 0.
    case Operator::AND: return std::string(cast) + "(" + a + " & " + b + ")";
    case Operator::OR: return std::string(cast) + "(" + a + " | " + b + ")";
    case Operator::XOR: return std::string(cast) + "(" + a + " ^ " + b + ")";
    case Operator::EQV: return std::string(cast) + "(~(" + a + " ^ " + b + "))";
    case Operator::IMP: return std::string(cast) + "(~" + a + " | " + b + ")";
    // Operators without a case produce the literal 0.
    default: return "0";
  }
}

std::string unary(Emitter& e, const Expr& x) {
  const std::string a = emit_expression(e, *x.args[0]);
  // NOT is a bitwise complement in the result type. INTEGER and LONG negation go through checked
  // calls, because -(-32768) does not fit an INTEGER.
  if (x.op == Operator::NOT) return std::string(cpp_type(x.type)) + "(~" + a + ")";
  if (x.type == BasicType::INTEGER) return call("integer_negate", a);
  if (x.type == BasicType::LONG) return call("long_negate", a);
  // The space keeps two minus signs from forming the -- token. For example, a = "-2.5" gives "(-
  // -2.5)".
  return a[0] == '-' ? "(- " + a + ")" : "(-" + a + ")";
}

std::string text_of_number(Emitter& e, const Expr& x, const char* prefix) {
  const std::string v = emit_value(e, x);
  // GW-BASIC works out the digits of a floating value its own way.
  const char* gw = e.program.dialect == Dialect::GW ? "_gw" : "";
  switch (x.type) {
    case BasicType::INTEGER: return std::string(prefix) + "int16(" + v + ")";
    case BasicType::LONG: return std::string(prefix) + "int32(" + v + ")";
    case BasicType::SINGLE: return std::string(prefix) + "single" + gw + "(" + v + ")";
    default: return std::string(prefix) + "double" + gw + "(" + v + ")";
  }
}

std::string function(Emitter& e, const Expr& x) {
  // arg emits the expression as it is. whole passes it through emit_argument, which gives a plain
  // integer for integer literals, int32_t(...) for other integers and number_argument(...)
  // otherwise.
  auto arg = [&](size_t i) { return emit_expression(e, *x.args[i]); };
  auto whole = [&](size_t i) { return emit_argument(e, *x.args[i]); };
  const BasicType t0 = x.args.empty() ? BasicType::NONE : x.args[0]->type;
  switch (x.function) {
    case KW_ABS: return call(std::string(family(t0)) + "_abs", arg(0));
    case KW_SGN: return call("number_sign", "double(" + arg(0) + ")");
    case KW_INT:
      // INT and FIX of an INTEGER or LONG return the operand unchanged.
      if (type_is_integral(t0)) return arg(0);
      return call(std::string(family(t0)) + "_floor", arg(0));
    case KW_FIX:
      if (type_is_integral(t0)) return arg(0);
      return call(std::string(family(t0)) + "_truncate", arg(0));
    case KW_CINT: return conversion(arg(0), t0, BasicType::INTEGER);
    case KW_CLNG: return conversion(arg(0), t0, BasicType::LONG);
    case KW_CSNG: return conversion(arg(0), t0, BasicType::SINGLE);
    case KW_CDBL: return conversion(arg(0), t0, BasicType::DOUBLE);
    case KW_SQR: return call(std::string(family(x.type)) + "_sqr", arg(0));
    case KW_SIN: return call(std::string(family(x.type)) + "_sin", arg(0));
    case KW_COS: return call(std::string(family(x.type)) + "_cos", arg(0));
    case KW_TAN: return call(std::string(family(x.type)) + "_tan", arg(0));
    case KW_ATN: return call(std::string(family(x.type)) + "_atn", arg(0));
    case KW_LOG: return call(std::string(family(x.type)) + "_log", arg(0));
    case KW_EXP: return call(std::string(family(x.type)) + "_exp", arg(0));
    case KW_RND:
      // RND without an argument passes 0.0f with false. An argument is converted to SINGLE and
      // passed with true.
      if (x.args.empty()) return "random_next(0.0f, false)";
      return "random_next(" + conversion(arg(0), t0, BasicType::SINGLE) + ", true)";
    case KW_TIMER: return "timer_single()";
    case KW_LEN: return call("string_length", arg(0));
    case KW_LEFT_S: return call("string_left", arg(0), whole(1));
    case KW_RIGHT_S: return call("string_right", arg(0), whole(1));
    case KW_MID_S:
      // The last argument tells string_mid whether a length was given. Without one, the length
      // passed is 0.
      if (x.args.size() == 3) return "string_mid(" + arg(0) + ", " + whole(1) + ", " + whole(2) + ", 1)";
      return "string_mid(" + arg(0) + ", " + whole(1) + ", 0, 0)";
    case KW_CHR_S: return call("string_char", whole(0));
    // The byte forms of numbers; the old dialect's MKS$, MKD$, CVS and CVD use its own
    // floating format, as QBasic's MKSMBF$ and its kin do.
    case KW_MKI_S: return call("string_mki", conversion(arg(0), t0, BasicType::INTEGER));
    case KW_MKL_S: return call("string_mkl", conversion(arg(0), t0, BasicType::LONG));
    case KW_MKS_S:
    case KW_MKSMBF_S: {
      const bool old = x.function == KW_MKSMBF_S || e.program.dialect == Dialect::GW;
      return call(old ? "string_mks_old" : "string_mks", conversion(arg(0), t0, BasicType::SINGLE));
    }
    case KW_MKD_S:
    case KW_MKDMBF_S: {
      const bool old = x.function == KW_MKDMBF_S || e.program.dialect == Dialect::GW;
      return call(old ? "string_mkd_old" : "string_mkd", conversion(arg(0), t0, BasicType::DOUBLE));
    }
    case KW_CVI: return call("string_cvi", arg(0));
    case KW_CVL: return call("string_cvl", arg(0));
    case KW_CVS:
    case KW_CVSMBF:
      return call(x.function == KW_CVSMBF || e.program.dialect == Dialect::GW ? "string_cvs_old" : "string_cvs", arg(0));
    case KW_CVD:
    case KW_CVDMBF:
      return call(x.function == KW_CVDMBF || e.program.dialect == Dialect::GW ? "string_cvd_old" : "string_cvd", arg(0));
    // ASC reads the code at position 1 and narrows it to INTEGER.
    case KW_ASC: return "int16_t(string_code_at(" + arg(0) + ", 1))";
    case KW_STR_S: return text_of_number(e, *x.args[0], "text_from_");
    case KW_VAL: return call("string_value", arg(0));
    case KW_INSTR:
      // With three arguments the first is the start position. Otherwise the start is 1 and the
      // last flag is 0.
      if (x.args.size() == 3) return "string_instr(" + whole(0) + ", " + arg(1) + ", " + arg(2) + ", 1)";
      return "string_instr(1, " + arg(0) + ", " + arg(1) + ", 0)";
    case KW_UCASE_S: return call("string_upper", arg(0));
    case KW_LCASE_S: return call("string_lower", arg(0));
    case KW_LTRIM_S: return call("string_ltrim", arg(0));
    case KW_RTRIM_S: return call("string_rtrim", arg(0));
    case KW_SPACE_S: return call("string_spaces", whole(0));
    case KW_STRING_S:
      // A numeric second argument is already a character code.
      if (x.args[1]->type != BasicType::STRING) return call("string_repeat", whole(0), whole(1));
      // A literal's first character is known here: STRING$(n, "*") repeats code 42.
      if (x.args[1]->kind == ExprKind::STRING && !x.args[1]->text.empty())
        return call("string_repeat", whole(0), std::to_string(uint8_t(x.args[1]->text[0])));
      // A string expression that is not a literal is passed whole, and the run-time takes its
      // first character.
      return call("string_repeat_first", whole(0), arg(1));
    case KW_HEX_S:
      // An INTEGER is reinterpreted through uint16_t, so -1 reaches text_hex16 as 65535. Other
      // types are converted to LONG first.
      return t0 == BasicType::INTEGER ? call("text_hex16", "uint16_t(" + arg(0) + ")")
                                      : call("text_hex32", "uint32_t(" + conversion(arg(0), t0, BasicType::LONG) + ")");
    case KW_OCT_S:
      return t0 == BasicType::INTEGER ? call("text_octal16", "uint16_t(" + arg(0) + ")")
                                      : call("text_octal32", "uint32_t(" + conversion(arg(0), t0, BasicType::LONG) + ")");
    case KW_INKEY_S: return "inkey()";
    case KW_DATE_S: return "date_text()";
    case KW_TIME_S: return "time_text()";
    case KW_POS: return "cursor_column_get()";
    case KW_CSRLIN: return "cursor_row_get()";
    case KW_COMMAND_S: return "string_command_line()";
    case KW_ERR: return "int16_t(ErrValue)";
    case KW_ERL: return "int32_t(ErlValue)";
    case KW_PEEK: return call("memory_peek", whole(0));
    case KW_FRE:
      if (t0 == BasicType::STRING) return call("memory_free_string", arg(0));
      return call("memory_free_figure", whole(0));
    case KW_LBOUND:
    case KW_UBOUND: {
      const Symbol* a = x.args[0]->symbol;
      // array_bound receives the array, the dimension (default 1), 1 for UBOUND or 0 for LBOUND,
      // and a->dimensions when the symbol is not dimensioned, 0 otherwise.
      return "array_bound(" + a->cpp + ", " + (x.args.size() > 1 ? whole(1) : std::string("1")) + ", " +
             (x.function == KW_UBOUND ? "1" : "0") + ", " + std::to_string(a->dimensioned ? 0 : a->dimensions) + ")";
    }
    case KW_ENVIRON_S:
      // A string argument looks a variable up by name. A number selects an entry.
      if (t0 == BasicType::STRING) return call("environment_value", arg(0));
      return call("environment_entry", whole(0));
    case KW_SCREEN:
      // SCREEN's optional third argument defaults to 0.
      return "screen_cell_read(" + whole(0) + ", " + whole(1) + ", " + (x.args.size() > 2 ? whole(2) : "0") + ")";
    case KW_EOF: return "int16_t(" + call("file_eof", whole(0)) + ")";
    case KW_LOF: return "int32_t(" + call("file_length", whole(0)) + ")";
    case KW_LOC: return "int32_t(" + call("file_loc", whole(0)) + ")";
    case KW_SEEK: return "int32_t(" + call("file_seek_get", whole(0)) + ")";
    case KW_FREEFILE: return "int16_t(file_freefile())";
    case KW_INPUT_S:
      // One argument reads from the keyboard, and two read from the given file.
      if (x.args.size() == 1) return call("key_input_chars", whole(0));
      return call("program_file_input_chars", whole(0), whole(1));
    // Functions without a case produce the literal 0.
    default: return "0";
  }
}

std::string name(Emitter& e, const Expr& x) {
  const Symbol* s = x.symbol;
  switch (s->kind) {
    case SymbolKind::VARIABLE:
      // A numeric variable's cpp name is dereferenced. A string variable's name is used as it
      // stands.
      return s->type == BasicType::STRING ? s->cpp : "*" + s->cpp;
    case SymbolKind::PARAMETER:
      return s->cpp;
    case SymbolKind::ARRAY:
      return emit_place(e, x);
    case SymbolKind::FUNCTION: {
      std::string args;
      // Function arguments are emitted in order with emit_expression and joined with commas.
      for (const ExprPtr& a : x.args) args += (args.empty() ? "" : ", ") + emit_expression(e, *a);
      return s->cpp + "(" + args + ")";
    }
    case SymbolKind::PROCEDURE:
      return emit_procedure_call(e, x);
  }
  // Symbol kinds outside the switch give 0.
  return "0";
}

}  // namespace

std::string emit_expression(Emitter& e, const Expr& x) {
  // Expressions that sequencing has already stored in an ordered_N variable are replaced by that
  // name, so a call is never evaluated twice.
  if (!e.sequenced.empty()) {
    auto it = e.sequenced.find(&x);
    if (it != e.sequenced.end()) return it->second;
  }
  switch (x.kind) {
    case ExprKind::NUMBER: return cpp_number(x.number.value, x.number.single, x.type);
    case ExprKind::STRING: return "program_literal(" + cpp_string(x.text) + ")";
    case ExprKind::NAME: return name(e, x);
    case ExprKind::FIELD: return emit_place(e, x);
    case ExprKind::FUNCTION: return function(e, x);
    case ExprKind::UNARY: return unary(e, x);
    case ExprKind::BINARY: return binary(e, x);
    case ExprKind::CONVERT: {
      // A literal widened is a literal of the wider type: 10 where a SINGLE is wanted is 10.0f.
      const Expr& from = *x.args[0];
      // The fold happens only for a numeric literal whose target type compares greater in
      // BasicType's order. Its value is read from number.single when it is a SINGLE.
      if (from.kind == ExprKind::NUMBER && x.type > from.type && type_is_numeric(from.type)) {
        const double v = from.type == BasicType::SINGLE ? double(from.number.single) : from.number.value;
        return cpp_number(v, float(v), x.type);
      }
      return conversion(emit_expression(e, from), from.type, x.type);
    }
  }
  return "0";
}

std::string emit_argument(Emitter& e, const Expr& x) {
  const std::string v = emit_expression(e, x);
  switch (x.type) {
    case BasicType::INTEGER:
    // An integer literal is written as plain digits: an INTEGER literal 7 gives "7". Other integer
    // expressions are cast to int32_t.
    case BasicType::LONG: return x.kind == ExprKind::NUMBER ? std::to_string(int64_t(x.number.value)) : "int32_t(" + v + ")";
    case BasicType::SINGLE: return "number_argument(double(" + v + "))";
    default: return "number_argument(" + v + ")";
  }
}

std::string emit_condition(Emitter& e, const Expr& x) {
  // The sequencing prefix is built first, so that emitting the condition picks up the ordered_N
  // names it recorded.
  const std::string prefix = sequencing_prefix(e, x);
  std::string condition;
  if (x.kind == ExprKind::BINARY && is_comparison(x.op)) {
    bool is_bool = false;
    std::string c = comparison(e, x, &is_bool);
    // A numeric comparison already has parentheses, so "int32_t" + "(a < b)" gives int32_t(a < b).
    // A string comparison's int is used as it is.
    condition = is_bool ? "int32_t" + c : c;
  } else {
    // Any other value counts as true when it is nonzero.
    condition = "int32_t(" + emit_expression(e, x) + " != 0)";
  }
  // With a prefix, the comma operator assigns the ordered_N variables left to right before the
  // condition is read.
  return prefix.empty() ? condition : "(" + prefix + condition + ")";
}

std::string emit_converted(Emitter& e, const Expr& x, BasicType type) {
  return conversion(emit_expression(e, x), x.type, type);
}

std::string emit_place(Emitter& e, const Expr& x) {
  // record_place_special gets the first chance to handle the place. Non-arrays fall back to
  // name().
  if (std::string special; record_place_special(e, x, special)) return special;
  const Symbol* s = x.symbol;
  if (s->kind != SymbolKind::ARRAY) return name(e, x);
  std::string indices;
  for (const ExprPtr& i : x.args) indices += ", " + emit_argument(e, *i);
  // Up to three indices go straight to array_at<T>. With four, as in A(1, 2, 3, 4), the call
  // becomes array_at_n<T>(A, {1, 2, 3, 4}), and substr(2) drops the leading ", ".
  if (x.args.size() <= 3) return "array_at<" + std::string(cpp_type(s->type)) + ">(" + s->cpp + indices + ")";
  return "array_at_n<" + std::string(cpp_type(s->type)) + ">(" + s->cpp + ", {" + indices.substr(2) + "})";
}

std::string emit_print_number(Emitter& e, const Expr& x) { return text_of_number(e, x, "text_for_print_"); }

// Answers whether evaluating x could raise an error. Any case not listed answers true.
bool expression_may_fail(const Expr& x) {
  switch (x.kind) {
    case ExprKind::NUMBER:
    case ExprKind::STRING:
      return false;
    case ExprKind::NAME:
      // Among names, only array elements, function calls and procedure calls count as able to
      // fail. Plain variables and parameters do not.
      if (x.symbol && (x.symbol->kind == SymbolKind::ARRAY || x.symbol->kind == SymbolKind::FUNCTION ||
                       x.symbol->kind == SymbolKind::PROCEDURE))
        return true;
      return false;
    case ExprKind::FIELD:
      return expression_may_fail(*x.args[0]);
    case ExprKind::CONVERT:
      // Widening conversions fail only when their operand does: to DOUBLE, to SINGLE from anything
      // but DOUBLE, and from INTEGER to LONG. Every other conversion counts as able to fail.
      if (x.type == BasicType::DOUBLE || (x.type == BasicType::SINGLE && x.args[0]->type != BasicType::DOUBLE) ||
          (x.type == BasicType::LONG && x.args[0]->type == BasicType::INTEGER))
        return expression_may_fail(*x.args[0]);
      return true;
    case ExprKind::BINARY:
      switch (x.op) {
        case Operator::EQUAL: case Operator::NOT_EQUAL: case Operator::LESS: case Operator::GREATER:
        case Operator::LESS_EQUAL: case Operator::GREATER_EQUAL: case Operator::AND: case Operator::OR:
        case Operator::XOR: case Operator::EQV: case Operator::IMP:
          return expression_may_fail(*x.args[0]) || expression_may_fail(*x.args[1]);
        case Operator::ADD:
          // Concatenation depends only on its operands, while numeric arithmetic always counts as
          // able to fail.
          if (x.type == BasicType::STRING) return expression_may_fail(*x.args[0]) || expression_may_fail(*x.args[1]);
          return true;
        default:
          return true;
      }
    case ExprKind::UNARY:
      // Floating negation and NOT depend on the operand. Integer negation can overflow.
      if (x.op == Operator::NEGATE && !type_is_integral(x.type)) return expression_may_fail(*x.args[0]);
      if (x.op == Operator::NOT) return expression_may_fail(*x.args[0]);
      return true;
    case ExprKind::FUNCTION:
      switch (x.function) {
        case KW_STRING_S:
          // STRING$ with a string expression that is not a literal counts as able to fail. With a
          // literal or a number it falls through to the argument check.
          if (x.args[1]->type == BasicType::STRING && x.args[1]->kind != ExprKind::STRING) return true;
          [[fallthrough]];
        case KW_SPACE_S: case KW_LEN: case KW_INKEY_S: case KW_TIMER: case KW_STR_S:
        case KW_UCASE_S: case KW_LCASE_S: case KW_LTRIM_S: case KW_RTRIM_S: case KW_COMMAND_S:
        case KW_DATE_S: case KW_TIME_S: case KW_CSRLIN: case KW_POS: case KW_SGN: case KW_CDBL:
        case KW_INT: case KW_FIX: case KW_ERR: case KW_ERL:
          for (const ExprPtr& a : x.args)
            if (a && expression_may_fail(*a)) return true;
          return false;
        default:
          return true;
      }
  }
  return true;
}

namespace {

// Marks calls whose effect or result depends on when they run: user functions, procedures, RND,
// INKEY$, TIMER, DATE$, TIME$, INPUT$, EOF, LOC and SEEK.
bool order_matters(const Expr& x) {
  if (x.kind == ExprKind::NAME)
    return x.symbol && (x.symbol->kind == SymbolKind::FUNCTION || x.symbol->kind == SymbolKind::PROCEDURE);
  if (x.kind != ExprKind::FUNCTION) return false;
  switch (x.function) {
    case KW_RND: case KW_INKEY_S: case KW_TIMER: case KW_DATE_S: case KW_TIME_S: case KW_INPUT_S:
    case KW_EOF: case KW_LOC: case KW_SEEK:
      return true;
    default:
      return false;
  }
}

// Counts such calls over the whole tree, the node itself included.
int32_t order_matters_count(const Expr& x) {
  int32_t n = order_matters(x) ? 1 : 0;
  for (const ExprPtr& a : x.args)
    if (a) n += order_matters_count(*a);
  return n;
}

// Arguments first, left to right, then the call itself.
void sequence_calls(Emitter& e, const Expr& x, std::string& prefix) {
  // Arguments are sequenced before their call. Once an argument is mapped in e.sequenced, the
  // call's own emitted text refers to that argument's ordered_N name.
  for (const ExprPtr& a : x.args)
    if (a) sequence_calls(e, *a, prefix);
  if (!order_matters(x)) return;
  const std::string name = "ordered_" + std::to_string(++e.sequenced_count);
  // The variable is declared with {} through e.sequenced_declarations. The assignment goes into
  // the prefix, and the node is mapped to the name.
  e.sequenced_declarations->push_back(std::string(cpp_type(x.type)) + " " + name + "{};");
  prefix += name + " = " + emit_expression(e, x) + ", ";
  e.sequenced[&x] = name;
}

}  // namespace

std::string sequencing_prefix(Emitter& e, const Expr& x) {
  std::string prefix;
  // Only two or more such calls need an order fixed. For example, RND + RND gives "ordered_1 =
  // random_next(0.0f, false), ordered_2 = random_next(0.0f, false), ", and the sum then reads the
  // two names.
  if (order_matters_count(x) >= 2) sequence_calls(e, x, prefix);
  return prefix;
}

std::string emit_value(Emitter& e, const Expr& x) {
  const std::string prefix = sequencing_prefix(e, x);
  const std::string value = emit_expression(e, x);
  // With a prefix, the whole value is parenthesised so that the comma sequence stays one
  // expression.
  return prefix.empty() ? value : "(" + prefix + value + ")";
}
