// SUB and FUNCTION procedures, and DEF FN over several lines: each one a C++ function with
// its own statements, labels and GOSUB returns; its locals made at entry and given back at
// its end; the caller's temporaries kept apart by a temporary-string mark of its own. The
// CALL statement and a FUNCTION's call in an expression pass each argument by reference
// (a variable, an array element, a whole array) or by value (the address of a copy).
#include "basc/emitter/emitter_internal.h"

namespace {

std::string parameter_declaration(const Symbol& p) {
  if (p.kind == SymbolKind::ARRAY) return "BasicArray& " + p.cpp;
  if (p.type == BasicType::STRING) return "BasicString* " + p.cpp;
  if (p.type == BasicType::RECORD) return symbol_storage_type(p) + "* " + p.cpp;
  if (p.kind == SymbolKind::PARAMETER) return std::string(cpp_type(p.type)) + " " + p.cpp;
  return std::string(cpp_type(p.type)) + "* " + p.cpp;
}

std::string signature(const Procedure& p) {
  const Symbol& f = *p.symbol;
  const std::vector<Symbol*>& parameters = p.kind == ProcedureKind::DEF_FN ? f.parameters : p.parameters;
  std::string list;
  for (const Symbol* q : parameters) list += (list.empty() ? "" : ", ") + parameter_declaration(*q);
  const std::string result = p.kind == ProcedureKind::SUB ? "void" : cpp_type(f.type);
  return result + " " + f.cpp + "(" + list + ")";
}

// A variable's storage in the procedure's frame: a number behind the pointer its name is,
// an empty string, an undimensioned array.
void emit_local(Emitter& e, const Symbol& v) {
  if (emit_record_local(e, v)) return;
  if (v.kind == SymbolKind::ARRAY) {
    emit_line(e, "BasicArray " + v.cpp + "{" + array_kind_of(v) + "};");
  } else if (v.type == BasicType::STRING) {
    emit_line(e, "BasicString* " + v.cpp + " = string_new(0, 0);");
  } else {
    const std::string t = cpp_type(v.type);
    emit_line(e, t + " " + v.cpp + "_value = 0;");
    emit_line(e, t + "* " + v.cpp + " = &" + v.cpp + "_value;");
  }
}

void emit_local_release(Emitter& e, const Symbol& v) {
  if (v.kind == SymbolKind::ARRAY) emit_line(e, "array_erase(" + v.cpp + ");");
  else if (v.type == BasicType::STRING) emit_line(e, "string_release(" + v.cpp + ");");
}

// The body's jump placeholders as gotos: a procedure is one C++ function.
void jumps_as_gotos(std::string& out, const std::string& text) {
  size_t at = 0;
  for (;;) {
    const size_t open = text.find(JUMP_OPEN, at);
    const size_t close = open == std::string::npos ? open : text.find(JUMP_CLOSE, open);
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    out += "goto ";
    out.append(text, open + 1, close - open - 1);
    out += ';';
    at = close + 1;
  }
  out.append(text, at, std::string::npos);
}

void emit_procedure(Emitter& e, const Procedure& p, int32_t number) {
  const std::vector<Statement>& list = e.program.tree.statements;
  const Symbol& f = *p.symbol;
  // The statements first: they decide the frame's other variables.
  Emitter body(e.program);
  body.targets = e.targets;
  body.block_parts = e.block_parts;
  body.for_statements = e.for_statements;
  body.procedure = number;
  // Its statements are sites numbered on from the module's, and its ON ERROR GOTOs name
  // handlers of the module's (ERL counts the line numbers of its own text only).
  const bool sites = e.program.has_sites();
  if (sites) body.statement_count = e.statement_count;
  body.site_lines = std::move(e.site_lines);
  body.handler_labels = std::move(e.handler_labels);
  for (size_t i = p.first + 1; i <= p.last; ++i) emit_statement(body, list[i]);
  if (sites) e.statement_count = body.statement_count;
  e.site_lines = std::move(body.site_lines);
  e.handler_labels = std::move(body.handler_labels);

  const std::string fail_value = p.kind == ProcedureKind::SUB         ? ""
                                 : f.type == BasicType::STRING        ? " string_new(0, 1)"
                                                                      : " 0";
  emit_line(e, cpp_comment(p.definition->text), 0);
  emit_line(e, signature(p) + " {", 0);
  emit_line(e, "if (!procedure_enter()) return" + fail_value + ";");
  emit_line(e, "const uint32_t caller_mark = TempMark;");
  emit_line(e, "TempMark = string_temporary_mark();");
  if (p.kind == ProcedureKind::DEF_FN) {
    // Its parameters are its own copies.
    for (const Symbol* q : f.parameters)
      if (q->type == BasicType::STRING) emit_line(e, q->cpp + " = string_assign(string_new(0, 0), " + q->cpp + ");");
  } else {
    // A string passed by value is a temporary copy, which the procedure takes over.
    for (const Symbol* q : p.parameters)
      if (q->kind != SymbolKind::ARRAY && q->type == BasicType::STRING)
        emit_line(e, "const bool " + q->cpp + "_owned = string_parameter_take(" + q->cpp + ");");
  }
  if (p.result) emit_local(e, *p.result);
  for (const Symbol* v : p.locals) emit_local(e, *v);
  emit_line(e, "int32_t gosub_site = 0;");
  for (const std::string& h : body.hidden) emit_line(e, h);
  if (body.returns_to_dispatch) {
    emit_line(e, "goto procedure_body;");
    emit_line(e, "procedure_gosub_return:", 0);
    emit_line(e, "switch (gosub_site) {");
    for (int32_t site : p.gosub_sites)
      emit_line(e, "case " + std::to_string(site) + ": goto gosub_return_" + std::to_string(site) + ";", 2);
    emit_line(e, "default: break;  // a GOSUB outside the procedure", 2);
    emit_line(e, "}");
    emit_line(e, "goto procedure_exit;");
    emit_line(e, "procedure_body:;", 0);
  }
  jumps_as_gotos(e.out, body.out);
  emit_line(e, "procedure_exit:;", 0);
  for (const Symbol* v : p.locals) emit_local_release(e, *v);
  if (p.kind == ProcedureKind::DEF_FN) {
    for (const Symbol* q : f.parameters)
      if (q->type == BasicType::STRING) emit_line(e, "string_release(" + q->cpp + ");");
  } else {
    for (const Symbol* q : p.parameters)
      if (q->kind != SymbolKind::ARRAY && q->type == BasicType::STRING)
        emit_line(e, "if (" + q->cpp + "_owned) string_release(" + q->cpp + ");");
  }
  emit_line(e, "TempMark = caller_mark;");
  emit_line(e, "procedure_leave();");
  if (p.kind != ProcedureKind::SUB) {
    // A string value becomes a temporary of the caller's statement.
    emit_line(e, f.type == BasicType::STRING ? "return string_make_temporary(l_result);" : "return l_result_value;");
  }
  emit_line(e, "}", 0);
  emit_line(e, "", 0);
}

// One argument as the parameter takes it: `text` is what is passed, except for a number
// passed by value, where it is the value whose copy's address is passed.
struct Argument {
  std::string text;
  bool number_value = false;
};

Argument argument(Emitter& e, const Symbol& param, const Expr& a, bool ordered) {
  if (param.kind == SymbolKind::ARRAY) return {a.symbol->cpp};
  if (param.type == BasicType::RECORD) return {"&" + record_place(e, a)};
  if (a.kind == ExprKind::FIELD && !a.parenthesized)
    return {param.type == BasicType::STRING ? emit_place(e, a) : "&" + emit_place(e, a)};
  if (a.kind == ExprKind::NAME && !a.parenthesized && a.symbol) {
    if (a.symbol->kind == SymbolKind::VARIABLE) return {a.symbol->cpp};
    if (a.symbol->kind == SymbolKind::ARRAY)
      return {param.type == BasicType::STRING ? emit_place(e, a) : "&" + emit_place(e, a)};
  }
  const std::string value = ordered ? emit_value(e, a) : emit_expression(e, a);
  if (param.type == BasicType::STRING) return {"string_assign(string_new(0, 1), " + value + ")"};
  return {value, true};
}

}  // namespace

void emit_procedure_prototypes(Emitter& e) {
  if (e.program.procedures.empty()) return;
  emit_line(e, "// SUB and FUNCTION procedures, and DEF FN over several lines.", 0);
  for (const Procedure& p : e.program.procedures)
    if (p.kind != ProcedureKind::DEF_FN) emit_line(e, signature(p) + ";", 0);
  emit_line(e, "", 0);
}

void emit_procedures(Emitter& e) {
  for (size_t k = 0; k < e.program.procedures.size(); ++k)
    emit_procedure(e, e.program.procedures[k], int32_t(k));
}

std::string emit_procedure_call(Emitter& e, const Expr& x) {
  const Procedure& p = e.program.procedures[size_t(x.symbol->procedure)];
  std::string args;
  for (size_t i = 0; i < x.args.size(); ++i) {
    const Argument a = argument(e, *p.parameters[i], *x.args[i], false);
    args += i ? ", " : "";
    // The value made a temporary of its own, whatever it is (an ordered call's variable too).
    const std::string type = cpp_type(p.parameters[i]->type);
    args += a.number_value ? "procedure_value<" + type + ">(" + type + "(" + a.text + "))" : a.text;
  }
  return x.symbol->cpp + "(" + args + ")";
}

void emit_procedure_statement(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  switch (s.kind) {
    case StatementKind::EXIT_SUB:
    case StatementKind::EXIT_FUNCTION:
    case StatementKind::EXIT_DEF:
      emit_line(e, "goto procedure_exit;");
      return;
    case StatementKind::CALL: {
      const Procedure& p = e.program.procedures[size_t(s.symbol->procedure)];
      const std::string retry = emit_retry_point(e);
      // The arguments in order, each before the call.
      std::string args;
      emit_line(e, "{");
      for (size_t i = 0; i < s.args.size(); ++i) {
        const Argument a = argument(e, *p.parameters[i], *s.args[i], true);
        const std::string name = "argument_" + std::to_string(i);
        const Symbol& q = *p.parameters[i];
        const std::string type = q.kind == SymbolKind::ARRAY      ? "BasicArray&"
                                 : q.type == BasicType::STRING ? "BasicString*"
                                                               : symbol_storage_type(q) + "*";
        if (a.number_value) {
          // The copy lives in this block until the call returns.
          emit_line(e, std::string(cpp_type(q.type)) + " " + name + "_value = " + a.text + ";", 2);
          emit_line(e, type + " " + name + " = &" + name + "_value;", 2);
        } else {
          emit_line(e, type + " " + name + " = " + a.text + ";", 2);
        }
        args += (i ? ", " : "") + name;
      }
      emit_line(e, s.symbol->cpp + "(" + args + ");", 2);
      emit_line(e, "}");
      emit_epilogue(e, s, retry);
      return;
    }
    default:  // SUB, FUNCTION, DEF FN and their ENDs, DECLARE, SHARED, STATIC: nothing to run
      return;
  }
}
