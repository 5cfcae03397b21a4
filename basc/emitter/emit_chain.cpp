// CHAIN and RUN "program", and the COMMON values: a CHAIN puts every blank-COMMON variable
// and array (by position, with its name for GW-BASIC's by-name reading) before the hand-over;
// the program's entry takes them back after it.
#include "basc/emitter/emitter_internal.h"

namespace {

char type_suffix(BasicType t) {
  switch (t) {
    case BasicType::INTEGER: return '%';
    case BasicType::LONG: return '&';
    case BasicType::SINGLE: return '!';
    case BasicType::DOUBLE: return '#';
    default: return '$';
  }
}

// The name, kind and place arguments of a COMMON call for the symbol.
std::string common_arguments(const Symbol& v) {
  const bool array = v.kind == SymbolKind::ARRAY;
  return "\"" + v.name + type_suffix(v.type) + (array ? "()" : "") + "\", " + cpp_array_kind(v.type) +
         (array ? " | COMMON_ARRAY, &" : ", ") + v.cpp;
}

}  // namespace

void emit_chain(Emitter& e, const Statement& s) {
  if (s.kind == StatementKind::RUN) {
    emit_line(e, "program_run_file(" + emit_value(e, *s.args[0]) + ");");
    return;
  }
  for (const Symbol* v : e.program.common) emit_line(e, "common_put(" + common_arguments(*v) + ");");
  emit_line(e, "program_chain(" + emit_value(e, *s.args[0]) + ");");
}

void emit_common_take(Emitter& e) {
  if (e.program.dialect == Dialect::GW) {
    // GW-BASIC: a chained program sees the variables it was given under their own names.
    for (const Symbol* v : e.program.variables) emit_line(e, "common_take_named(" + common_arguments(*v) + ");");
    for (const Symbol* v : e.program.arrays) emit_line(e, "common_take_named(" + common_arguments(*v) + ");");
  } else {
    for (const Symbol* v : e.program.common) emit_line(e, "common_take(" + common_arguments(*v) + ");");
  }
  emit_line(e, "common_taken();");
}
