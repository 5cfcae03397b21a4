// Expressions, by BASIC's precedence from the loosest: IMP, EQV, XOR, OR, AND, NOT, the
// comparisons, + and -, MOD, \, * and /, unary minus, ^ (left to right, and binding tighter
// than a minus before it: -2^2 is -4).
#include "basc/parser/parser_internal.h"

namespace {

// A nested part of an expression (parentheses, a sign, NOT): counted against the bound.
struct Nested {
  Parser& p;
  // False when this level went past EXPRESSION_NESTING_MAX; the error is already reported, and the
  // caller must stop and return null.
  bool ok;
  // The nesting count is raised even when the bound is passed, so the decrement in the destructor
  // always matches it on every return path, including early returns after an error.
  explicit Nested(Parser& parser) : p(parser), ok(++parser.nesting <= EXPRESSION_NESTING_MAX) {
    if (!ok) parse_error(p, p.peek().at, "expression nested too deeply");
  }
  ~Nested() { --p.nesting; }
};

// Builds a BINARY node whose args hold the two operands, left first; `at` is the position of the
// operator token, not that of the left operand.
ExprPtr binary(Operator op, SourcePosition at, ExprPtr left, ExprPtr right) {
  ExprPtr e = expr_new(ExprKind::BINARY, at);
  e->op = op;
  e->args.push_back(std::move(left));
  e->args.push_back(std::move(right));
  return e;
}

// Builds a UNARY node with its one operand in args; `at` is the position of the operator token.
ExprPtr unary(Operator op, SourcePosition at, ExprPtr operand) {
  ExprPtr e = expr_new(ExprKind::UNARY, at);
  e->op = op;
  e->args.push_back(std::move(operand));
  return e;
}

// parse_power and parse_negation call each other, and parse_primary reaches parse_expression again
// through parentheses, so these two are declared ahead.
ExprPtr parse_primary(Parser& p);
ExprPtr parse_negation(Parser& p);

// A keyword that takes no parentheses: INKEY$, TIMER, and the like; RND may have them.
bool keyword_without_arguments(Keyword k) {
  // parse_primary consults this when a function keyword has no '(' after it. These keywords may
  // stand alone, RND is allowed separately there, and any other function keyword without '(' is an
  // error.
  switch (k) {
    case KW_INKEY_S: case KW_TIMER: case KW_CSRLIN: case KW_DATE_S: case KW_TIME_S:
    case KW_COMMAND_S: case KW_FREEFILE: case KW_ERR: case KW_ERL: case KW_ERDEV:
    case KW_ERDEV_S:
      return true;
    default:
      return false;
  }
}

// One more operator in the statement; false (with the error) beyond the bound.
bool operator_counted(Parser& p) {
  // parse_statement resets the counter, so the bound holds per statement. It is raised before the
  // test, so the 5001st operator is the one that fails.
  if (++p.operators <= STATEMENT_OPERATORS_MAX) return true;
  parse_error(p, p.peek().at, "statement too complex: more than 5000 operators");
  return false;
}

ExprPtr parse_power(Parser& p) {
  ExprPtr left = parse_primary(p);
  // The loop makes ^ associate to the left: 2^3^2 is (2^3)^2. The left operand comes from
  // parse_primary, not parse_negation, so a sign in front applies to the whole power: for -2^2,
  // parse_negation takes '-' first and then gets POWER(2,2) as its operand, giving -4.
  while (left && p.at_symbol('^') && operator_counted(p)) {
    SourcePosition at = p.next().at;
    // The exponent may carry its own sign: 2 ^ -1.
    ExprPtr right = (p.at_symbol('-') || p.at_symbol('+')) ? parse_negation(p) : parse_primary(p);
    // Null means the error is already reported; the left tree built so far is dropped.
    if (!right) return nullptr;
    left = binary(Operator::POWER, at, std::move(left), std::move(right));
  }
  return left;
}

ExprPtr parse_negation(Parser& p) {
  // Signs recurse, so --x is NEGATE(NEGATE(x)). Each sign counts as one nesting level and one
  // operator, so a long run of signs hits a bound before it can exhaust the stack.
  if (p.at_symbol('-') || p.at_symbol('+')) {
    const Token& t = p.next();
    Nested nested(p);
    if (!nested.ok || !operator_counted(p)) return nullptr;
    ExprPtr operand = parse_negation(p);
    if (!operand) return nullptr;
    // A '+' becomes a PLUS node rather than being dropped, so the tree keeps the shape of the
    // source.
    return unary(t.symbol == '-' ? Operator::NEGATE : Operator::PLUS, t.at, std::move(operand));
  }
  return parse_power(p);
}

// The binary operators' precedence, loosest first; 6 is NOT's, which is unary.
constexpr int LEVEL_COMPARISON = 7;

// Only looks at the next token and consumes nothing, so parse_binary can leave an operator below
// its `least` level to an outer call. For example, in a + b * c, '+' is level 8 and '*' is level
// 11.
bool binary_at(const Parser& p, Operator& op, int& level) {
  const Token& t = p.peek();
  if (t.kind == TokenKind::KEYWORD) {
    switch (t.keyword) {
      case KW_IMP: op = Operator::IMP, level = 1; return true;
      case KW_EQV: op = Operator::EQV, level = 2; return true;
      case KW_XOR: op = Operator::XOR, level = 3; return true;
      case KW_OR: op = Operator::OR, level = 4; return true;
      case KW_AND: op = Operator::AND, level = 5; return true;
      case KW_MOD: op = Operator::MODULO, level = 9; return true;
      default: return false;
    }
  }
  // Any keyword other than the six above, and any token that is neither a keyword nor a symbol,
  // ends the binary chain.
  if (t.kind != TokenKind::SYMBOL) return false;
  switch (t.symbol) {
    case '=': op = Operator::EQUAL, level = LEVEL_COMPARISON; return true;
    case '<': op = Operator::LESS, level = LEVEL_COMPARISON; return true;
    case '>': op = Operator::GREATER, level = LEVEL_COMPARISON; return true;
    case SYMBOL_LESS_EQUAL: op = Operator::LESS_EQUAL, level = LEVEL_COMPARISON; return true;
    case SYMBOL_GREATER_EQUAL: op = Operator::GREATER_EQUAL, level = LEVEL_COMPARISON; return true;
    case SYMBOL_NOT_EQUAL: op = Operator::NOT_EQUAL, level = LEVEL_COMPARISON; return true;
    case '+': op = Operator::ADD, level = 8; return true;
    case '-': op = Operator::SUBTRACT, level = 8; return true;
    case '\\': op = Operator::INTEGER_DIVIDE, level = 10; return true;
    case '*': op = Operator::MULTIPLY, level = 11; return true;
    case '/': op = Operator::DIVIDE, level = 11; return true;
    default: return false;
  }
}

// NOT takes all that follows it at its own precedence (NOT a = b is NOT (a = b)), also where
// an operand stands (1 + NOT 0 is 0).
ExprPtr parse_not(Parser& p);

ExprPtr parse_operand(Parser& p) {
  if (p.at_keyword(KW_NOT)) return parse_not(p);
  // Everything else goes through parse_negation, which handles signs, '^' and primaries.
  return parse_negation(p);
}

// Precedence climbing: operators of one level associate to the left.
ExprPtr parse_binary(Parser& p, int least) {
  // Example for a - b - c with least 1: left is a. The first '-' is level 8, so right =
  // parse_binary(9), which returns b alone because the next '-' is below 9. The loop then takes
  // the second '-', giving (a - b) - c. For a + b * c, the call at 9 takes '*' (level 11) itself,
  // giving a + (b * c).
  ExprPtr left = parse_operand(p);
  Operator op;
  int level;
  // The six comparisons share level 7 and their right side starts at 8, so a = b = c parses as (a
  // = b) = c.
  while (left && binary_at(p, op, level) && level >= least) {
    // The operator is counted only after its level passes, so one left to an outer call is not
    // counted twice.
    if (!operator_counted(p)) return nullptr;
    SourcePosition at = p.next().at;
    ExprPtr right = parse_binary(p, level + 1);
    if (!right) return nullptr;
    left = binary(op, at, std::move(left), std::move(right));
  }
  return left;
}

ExprPtr parse_not(Parser& p) {
  // Consumes NOT itself; both callers reach here only with NOT as the current token.
  SourcePosition at = p.next().at;
  Nested nested(p);
  if (!nested.ok || !operator_counted(p)) return nullptr;
  // Starting at the comparison level takes comparisons and every tighter operator, but stops
  // before AND and the looser ones. So NOT a = b AND c is (NOT (a = b)) AND c, because the outer
  // parse_binary then takes the AND.
  ExprPtr operand = parse_binary(p, LEVEL_COMPARISON);
  if (!operand) return nullptr;
  return unary(Operator::NOT, at, std::move(operand));
}

// Consumes a NAME token. A '(' after it sets has_arguments, so that "x()" differs from "x" even
// with no arguments. parse_field_names then runs on the node, and a false result discards it.
ExprPtr parse_name(Parser& p) {
  const Token& t = p.next();
  ExprPtr e = expr_new(ExprKind::NAME, t.at);
  e->text = t.text;
  e->suffix = t.suffix;
  if (p.at_symbol('(')) {
    e->has_arguments = true;
    e->args = parse_arguments(p, false);
    // parse_arguments returns what it parsed so far even after an error, so failure is read from
    // p.failed.
    if (p.failed) return nullptr;
    if (!parse_field_names(p, *e)) return nullptr;
  }
  return e;
}

ExprPtr parse_primary(Parser& p) {
  // Only peeks. Each case consumes just what it uses, and the cases that break out report
  // "expected an expression" at this token.
  const Token& t = p.peek();
  switch (t.kind) {
    case TokenKind::NUMBER: {
      ExprPtr e = expr_new(ExprKind::NUMBER, t.at);
      e->number = t.number;
      p.next();
      return e;
    }
    case TokenKind::STRING: {
      ExprPtr e = expr_new(ExprKind::STRING, t.at);
      e->text = t.text;
      p.next();
      return e;
    }
    case TokenKind::NAME:
      return parse_name(p);
    case TokenKind::KEYWORD: {
      // NOT where an operand stands takes all that follows at its own precedence:
      // 1 + NOT 0 is 0, NOT 1 + 1 is -3.
      if (t.keyword == KW_NOT) return parse_not(p);
      // A keyword that is not a function, such as a statement word, falls through to the "expected
      // an expression" error.
      if (!keyword_is_function(t.keyword)) break;
      ExprPtr e = expr_new(ExprKind::FUNCTION, t.at);
      e->function = t.keyword;
      p.next();
      // INPUT$ has its own argument form, a count and an optional file number, and it needs '('
      // even though the check below is skipped.
      if (e->function == KW_INPUT_S) {
        e->has_arguments = true;
        if (!parse_input_chars_arguments(p, *e)) return nullptr;
      } else if (p.at_symbol('(')) {
        e->has_arguments = true;
        e->args = parse_arguments(p, false);
        if (p.failed) return nullptr;
      } else if (!keyword_without_arguments(e->function) && e->function != KW_RND) {
        parse_expected(p, "'(' after " + std::string(keyword_text(e->function)));
        return nullptr;
      }
      return e;
    }
    case TokenKind::SYMBOL:
      // A parenthesized group costs one nesting level and starts again at the loosest precedence.
      // It is marked with the inner node's parenthesized flag rather than with a node of its own.
      if (t.symbol == '(') {
        p.next();
        Nested nested(p);
        if (!nested.ok) return nullptr;
        ExprPtr inner = parse_expression(p);
        if (!inner || !expect_symbol(p, ')')) return nullptr;
        inner->parenthesized = true;
        return inner;
      }
      break;
    default:
      break;
  }
  parse_expected(p, "an expression");
  return nullptr;
}

}  // namespace

// parse_primary accepts exactly these keywords as function calls. TIMER, SCREEN and SEEK are also
// here, but statement_dispatch handles them as statements when they begin one.
bool keyword_is_function(Keyword k) {
  switch (k) {
    case KW_ABS: case KW_SGN: case KW_INT: case KW_FIX: case KW_CINT: case KW_CLNG: case KW_CSNG:
    case KW_CDBL: case KW_SQR: case KW_SIN: case KW_COS: case KW_TAN: case KW_ATN: case KW_LOG:
    case KW_EXP: case KW_RND: case KW_TIMER: case KW_LEN: case KW_LEFT_S: case KW_RIGHT_S:
    case KW_MID_S: case KW_CHR_S: case KW_ASC: case KW_STR_S: case KW_VAL: case KW_INSTR:
    case KW_UCASE_S: case KW_LCASE_S: case KW_LTRIM_S: case KW_RTRIM_S: case KW_SPACE_S:
    case KW_STRING_S: case KW_HEX_S: case KW_OCT_S: case KW_INKEY_S: case KW_DATE_S:
    case KW_TIME_S: case KW_POS: case KW_CSRLIN: case KW_COMMAND_S: case KW_PEEK: case KW_FRE:
    case KW_ENVIRON_S: case KW_SCREEN: case KW_SEEK:
    // Functions of BASIC that are reported as not supported when they are used.
    case KW_INPUT_S: case KW_EOF: case KW_LOF: case KW_LOC: case KW_FREEFILE: case KW_ERR:
    case KW_ERL: case KW_ERDEV: case KW_ERDEV_S: case KW_LBOUND: case KW_UBOUND:
    case KW_CVI: case KW_CVL: case KW_CVS: case KW_CVD: case KW_CVSMBF: case KW_CVDMBF:
    case KW_MKI_S: case KW_MKL_S: case KW_MKS_S: case KW_MKD_S: case KW_MKSMBF_S: case KW_MKDMBF_S:
    case KW_VARPTR: case KW_VARPTR_S: case KW_VARSEG: case KW_SADD: case KW_POINT:
    case KW_PMAP: case KW_INP: case KW_STICK: case KW_STRIG: case KW_PEN: case KW_PLAY:
    case KW_LPOS: case KW_FILEATTR: case KW_SETMEM: case KW_IOCTL_S: case KW_USR:
      return true;
    default:
      return false;
  }
}

// Starting at level 1 (IMP) lets every binary operator in.
ExprPtr parse_expression(Parser& p) { return parse_binary(p, 1); }

// Only a NAME can receive a value; it goes through parse_name, so subscripts are allowed on it.
ExprPtr parse_target(Parser& p) {
  if (p.peek().kind != TokenKind::NAME) {
    parse_expected(p, "a variable");
    return nullptr;
  }
  return parse_name(p);
}

// On any error this returns what it parsed so far, so callers test p.failed. With allow_empty, a
// missing argument is stored as null: (1,,3) gives three entries with the middle one null, and (,)
// gives two nulls. In either mode, () gives an empty vector.
std::vector<ExprPtr> parse_arguments(Parser& p, bool allow_empty) {
  std::vector<ExprPtr> args;
  if (!expect_symbol(p, '(')) return args;
  // The whole list counts as one nesting level, however many arguments it has.
  Nested nested(p);
  if (!nested.ok) return args;
  if (p.accept_symbol(')')) return args;
  for (;;) {
    if (allow_empty && (p.at_symbol(',') || p.at_symbol(')'))) {
      args.push_back(nullptr);
    } else {
      ExprPtr e = parse_expression(p);
      if (!e) return args;
      args.push_back(std::move(e));
    }
    if (p.accept_symbol(',')) continue;
    expect_symbol(p, ')');
    return args;
  }
}
