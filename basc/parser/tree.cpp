// Small helpers over the syntax tree.
#include "basc/parser/tree.h"

// Maps between the tree's enums and text: a type suffix character to its BasicType, and BasicType
// and Operator values to their BASIC spelling. Any other suffix character, 0 included, gives NONE.
// expr_new makes a bare expression node.
BasicType type_of_suffix(char suffix) {
  switch (suffix) {
    case '%': return BasicType::INTEGER;
    case '&': return BasicType::LONG;
    case '!': return BasicType::SINGLE;
    case '#': return BasicType::DOUBLE;
    case '$': return BasicType::STRING;
    default: return BasicType::NONE;
  }
}

const char* type_name(BasicType t) {
  switch (t) {
    case BasicType::INTEGER: return "INTEGER";
    case BasicType::LONG: return "LONG";
    case BasicType::SINGLE: return "SINGLE";
    case BasicType::DOUBLE: return "DOUBLE";
    case BasicType::STRING: return "STRING";
    // RECORD is spelled as a phrase rather than a keyword.
    case BasicType::RECORD: return "a record";
    case BasicType::NONE: break;
  }
  return "no type";
}

const char* operator_text(Operator op) {
  switch (op) {
    case Operator::ADD: return "+";
    case Operator::SUBTRACT: return "-";
    case Operator::MULTIPLY: return "*";
    case Operator::DIVIDE: return "/";
    case Operator::INTEGER_DIVIDE: return "\\";
    case Operator::MODULO: return "MOD";
    case Operator::POWER: return "^";
    case Operator::EQUAL: return "=";
    case Operator::NOT_EQUAL: return "<>";
    case Operator::LESS: return "<";
    case Operator::GREATER: return ">";
    case Operator::LESS_EQUAL: return "<=";
    case Operator::GREATER_EQUAL: return ">=";
    case Operator::AND: return "AND";
    case Operator::OR: return "OR";
    case Operator::XOR: return "XOR";
    case Operator::EQV: return "EQV";
    case Operator::IMP: return "IMP";
    // Unary minus and plus share their text with SUBTRACT and ADD, so the text alone does not tell
    // unary from binary.
    case Operator::NEGATE: return "-";
    case Operator::NOT: return "NOT";
    case Operator::PLUS: return "+";
  }
  return "?";
}

// Only kind and position are set; every other field keeps its default from Expr, such as type NONE
// and no args.
ExprPtr expr_new(ExprKind kind, SourcePosition at) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->at = at;
  return e;
}
