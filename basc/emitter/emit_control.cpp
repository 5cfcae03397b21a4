// Statements that direct the flow, as jumps between labels of the program's statements:
// IF in both forms, GOSUB and RETURN, ON, FOR and NEXT, WHILE and WEND, DO and LOOP, EXIT,
// SELECT CASE. A condition is passed through the sweep of temporaries and its true branch
// begins with the event test; the false branch has none (the next statement makes it).
#include "basc/emitter/emitter_internal.h"

#include <cmath>

namespace {

// Builds a label as kind_block_what, so block_label("for", 3, "end") gives "for_3_end". Every part
// of one block builds the same names from the same id, which lets statements emitted one at a time
// jump to labels placed by other statements of the block.
std::string block_label(const char* kind, int32_t block, const std::string& what) {
  return std::string(kind) + "_" + std::to_string(block) + "_" + what;
}

// The jump text that jump() writes for a block's label, used wherever a part goes to another part
// of its block.
std::string goto_label(Emitter& e, const std::string& label) { return jump(e, label); }

// Places the label only when e.used_labels holds its name. The end labels of IF, FOR, WHILE, DO
// and SELECT are placed through here, so an end label missing from that set never appears in the
// C++.
void emit_used_label(Emitter& e, const std::string& label) {
  if (e.used_labels.count(label)) emit_label(e, label);
}

// The test that takes a branch: the condition (or its negation) through the sweep, or an
// error pending in it.
std::string branch_test(Emitter& e, const Expr& condition, bool when_true) {
  // The condition is passed through string_release_temporaries with TempMark, so temporaries made
  // while evaluating it are swept before its value is compared. With when_true false the test
  // reads "== 0", which DO UNTIL and LOOP UNTIL use. Because a pending error also makes the test
  // true, callers that write !(...) stay in the taken branch on an error and reach the event test
  // there.
  std::string test = "string_release_temporaries(TempMark, ";
  test += emit_condition(e, condition);
  test += when_true ? ") != 0 || error_pending()" : ") == 0 || error_pending()";
  return test;
}

// Gives "if (program_event_test(LINE)) " plus the action from error_site_action, with LINE as the
// statement's line number. Without error sites that action is a goto to the retry point; at module
// level it returns error_site(N); inside a procedure it switches on error_site_nested.
std::string event_test(const Emitter& e, const Statement& s, const std::string& retry) {
  std::string test = "if (program_event_test(";
  test += Digits(s.at.line).view;
  test += ")) ";
  test += error_site_action(e, retry);
  return test;
}

// Uses the block id as an index into e.program.blocks exactly as given.
const Block& block_of(const Emitter& e, int32_t id) { return e.program.blocks[size_t(id)]; }

// Emits a one-line IF as a nested C++ if/else. The event test is the first line of the THEN
// branch, and the THEN and ELSE statements are emitted one depth deeper than the IF.
void emit_one_line_if(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  // The retry point comes before the condition, so a retry evaluates the condition again.
  const std::string retry = emit_retry_point(e);
  emit_line(e, "if (" + branch_test(e, *s.args[0], true) + ") {");
  emit_line(e, event_test(e, s, retry), 2);
  ++e.depth;
  for (const Statement& t : s.then_part) emit_statement(e, t);
  --e.depth;
  // The else clause is written only when ELSE has statements.
  if (!s.else_part.empty()) {
    emit_line(e, "} else {");
    ++e.depth;
    for (const Statement& t : s.else_part) emit_statement(e, t);
    --e.depth;
  }
  emit_line(e, "}");
  // An error in the condition resumes after the whole IF.
  emit_site_next(e, retry);
}

// A block IF's parts: the IF's false branch goes to part 1, each ELSEIF's to the next part;
// ELSE and END IF stand at their parts.
void emit_if_part(Emitter& e, const Statement& s) {
  // Worked example for IF A / ELSEIF B / END IF in block 4. The IF writes "if (!(A's test)) goto
  // if_4_1". The ELSEIF writes a goto to if_4_end, places if_4_1, then tests B and jumps to if_4_2
  // when it fails. END IF has no ELSE, so with b.parts at 1 it places if_4_2 and then if_4_end.
  const int32_t id = s.block;
  const Block& b = block_of(e, id);
  switch (s.kind) {
    case StatementKind::IF_BLOCK: {
      emit_label_prologue(e, s);
      const std::string retry = emit_retry_point(e);
      emit_line(e, "if (!(" + branch_test(e, *s.args[0], true) + ")) " +
                       goto_label(e, block_label("if", id, std::to_string(1))));
      emit_line(e, event_test(e, s, retry));
      emit_site_next(e, retry);
      return;
    }
    case StatementKind::ELSEIF:
    case StatementKind::ELSE: {
      // Part numbers come from the counter in e.block_parts. The IF's false branch jumps to part
      // 1, so the first ELSEIF or ELSE must receive 1 from this increment.
      const int32_t part = ++e.block_parts[size_t(id)];
      // The previous part's statements run into this point and must skip the remaining parts, so
      // the jump to the end comes before this part's label.
      emit_line(e, goto_label(e, block_label("if", id, "end")));
      emit_label(e, block_label("if", id, std::to_string(part)));
      emit_label_prologue(e, s);
      // ELSE has no test. Its statements run whenever control reaches its label.
      if (s.kind == StatementKind::ELSE) return;
      const std::string retry = emit_retry_point(e);
      emit_line(e, "if (!(" + branch_test(e, *s.args[0], true) + ")) " +
                       goto_label(e, block_label("if", id, std::to_string(part + 1))));
      emit_line(e, event_test(e, s, retry));
      emit_site_next(e, retry);
      return;
    }
    default:  // END IF
      // Without ELSE, the last test jumps to part b.parts + 1, which has to exist. With ELSE, that
      // part's label was already placed by the ELSE.
      if (!b.has_else) emit_label(e, block_label("if", id, std::to_string(b.parts + 1)));
      emit_used_label(e, block_label("if", id, "end"));
      emit_label_prologue(e, s);
      return;
  }
}

void emit_gosub(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  // When the GOSUB has no target, no jump is written and the statement is only its prologue and
  // epilogue. When gosub_push(site) succeeds, control goes to the target line.
  if (s.jumps[0].target)
    emit_line(e, "if (gosub_push(" + std::to_string(s.site) + ")) " + jump(e, jump_label(*s.jumps[0].target)));
  emit_epilogue(e, s, retry);
  // gosub_return_N, with N as this statement's site, marks the point right after the GOSUB. A
  // plain RETURN at module level hands the dispatcher GosubReturns[gosub_site] for the site that
  // was pushed.
  emit_label(e, "gosub_return_" + std::to_string(s.site));
}

void emit_return(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  // A plain RETURN goes back through the dispatcher, which e.returns_to_dispatch records. Inside a
  // procedure it goes to procedure_gosub_return instead of returning from the function.
  if (s.jumps.empty()) {
    e.returns_to_dispatch = true;
    if (e.procedure >= 0) emit_line(e, "if (gosub_pop(&gosub_site)) goto procedure_gosub_return;");
    else emit_line(e, "if (gosub_pop(&gosub_site)) return GosubReturns[gosub_site];");
  } else if (s.jumps[0].target) {
    // RETURN with a line pops the GOSUB entry and then jumps to that line, not to the caller.
    emit_line(e, "if (gosub_pop(&gosub_site)) " + jump(e, jump_label(*s.jumps[0].target)));
  }
  emit_epilogue(e, s, retry);
}

void emit_on(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  const bool gosub = s.kind == StatementKind::ON_GOSUB;
  // on_index receives the value and the number of targets. Cases run from 1 to that count, and any
  // other result reaches default and goes on to the next statement.
  emit_line(e, "switch (on_index(" + emit_argument(e, *s.args[0]) + ", " + std::to_string(s.jumps.size()) + ")) {");
  for (size_t i = 0; i < s.jumps.size(); ++i) {
    // A target that could not be resolved gets no case, so that index behaves like default.
    if (!s.jumps[i].target) continue;
    const std::string target = jump_label(*s.jumps[i].target);
    if (gosub)
      emit_line(e, "case " + std::to_string(i + 1) + ": if (gosub_push(" + std::to_string(s.site) + ")) " +
                       jump(e, target) + " break;", 2);
    else
      emit_line(e, "case " + std::to_string(i + 1) + ": " + jump(e, target), 2);
  }
  emit_line(e, "default: break;", 2);
  emit_line(e, "}");
  emit_epilogue(e, s, retry);
  if (gosub) emit_label(e, "gosub_return_" + std::to_string(s.site));
}

// A FOR loop keeps its limit and step in variables of the program's function; a constant
// step is written into the code instead.
bool constant_step(const Statement& for_statement, BasicType type, double* step) {
  // With no STEP the step is 1. For example, STEP -2.6 on an INTEGER variable becomes -3, and STEP
  // 40000 on an INTEGER is not a constant, because 40000 > 32767. Any step that is not a literal
  // after its conversions are unwrapped gives false.
  const Expr* s = for_statement.args[2].get();
  if (!s) {
    *step = 1;
    return true;
  }
  while (s->kind == ExprKind::CONVERT) s = s->args[0].get();
  if (s->kind != ExprKind::NUMBER) return false;
  double v = s->type == BasicType::SINGLE ? double(s->number.single) : s->number.value;
  // The step as the loop variable holds it: rounded for a whole type, a SINGLE for SINGLE.
  if (type_is_integral(type)) {
    // nearbyint rounds in the current rounding mode. Under the default mode to nearest, 2.5 gives
    // 2 and 3.5 gives 4.
    v = std::nearbyint(v);
    const double most = type == BasicType::INTEGER ? 32767 : 2147483647;
    if (v > most || v < -most - 1) return false;  // the run-time conversion reports the overflow
  } else if (type == BasicType::SINGLE) {
    // Rounding through float makes the compile-time sign test and literal agree with what a SINGLE
    // variable holds.
    v = double(float(v));
  }
  *step = v;
  return true;
}

// Declared ahead because emit_next uses it and it is defined at the end of the namespace.
const Statement* for_statement_of(const Emitter& e, int32_t block);

std::string emit_step_literal(Emitter& e, const Statement& s, BasicType type, double constant) {
  // A NUMBER node of the loop's type is built so that emit_expression writes the step as a literal
  // of that type. NEXT and the GW entry step both go through here.
  ExprPtr literal = expr_new(ExprKind::NUMBER, s.at);
  literal->type = type;
  literal->number.value = constant;
  literal->number.single = float(constant);
  return emit_expression(e, *literal);
}

// The prefix of the run-time's checked operations. Any type other than INTEGER, LONG or SINGLE
// gives "double".
std::string family(BasicType t) {
  switch (t) {
    case BasicType::INTEGER: return "integer";
    case BasicType::LONG: return "long";
    case BasicType::SINGLE: return "single";
    default: return "double";
  }
}

void emit_for(Emitter& e, const Statement& s) {
  const int32_t id = s.block;
  const Block& b = block_of(e, id);
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  // A block without a variable gets no loop code here, and emit_next skips it as well.
  if (!b.variable) return;
  const std::string t = cpp_type(b.type);
  const std::string var = emit_place(e, *s.targets[0]);
  const std::string limit = block_label("for", id, "limit");
  const std::string step = block_label("for", id, "step");
  double constant = 0;
  const bool fixed = constant_step(s, b.type, &constant);
  // The limit, a non-constant step and the more flag are declared in e.hidden, outside the braces
  // below. NEXT, emitted later and outside this scope, reads them.
  e.hidden.push_back(t + " " + limit + " = 0;");
  if (!fixed) e.hidden.push_back(t + " " + step + " = 0;");
  e.hidden.push_back("bool " + block_label("for", id, "more") + " = false;");
  emit_line(e, "{");
  // Start, limit and step are evaluated into locals in that order. The loop variable and hidden
  // variables are assigned only when no error is pending, so a failing expression leaves the loop
  // variable as it was.
  emit_line(e, t + " start = " + emit_value(e, *s.args[0]) + ";", 2);
  emit_line(e, t + " last = " + emit_value(e, *s.args[1]) + ";", 2);
  if (!fixed) emit_line(e, t + " increment = " + emit_value(e, *s.args[2]) + ";", 2);
  emit_line(e, "if (!error_pending()) {", 2);
  emit_line(e, var + " = start;", 3);
  emit_line(e, limit + " = last;", 3);
  if (!fixed) emit_line(e, step + " = increment;", 3);
  emit_line(e, "}", 2);
  emit_line(e, "}");
  emit_epilogue(e, s, retry);
  std::string done = goto_label(e, block_label("for", id, "end"));
  // GW-BASIC skips a loop that is not entered by way of its NEXT, which steps the variable
  // once: FOR I = 5 TO 1 leaves I at 6 there, at 5 in QBasic.
  if (e.program.dialect == Dialect::GW) {
    std::string increment = fixed ? emit_step_literal(e, s, b.type, constant) : step;
    done = "{ " + t + " past = " + family(b.type) + "_add(" + var + ", " + increment + "); if (!error_pending()) " +
           var + " = past; " + done + " }";
  }
  if (fixed) {
    // With a constant step the direction is chosen now. A step of 0 counts as non-negative, so the
    // loop is skipped only when the variable is above the limit.
    emit_line(e, "if (" + var + (constant >= 0 ? " > " : " < ") + limit + ") " + done);
  } else {
    // A step held in a variable picks its direction at run time with the same rule, where 0 counts
    // as upward.
    emit_line(e, "if (" + step + " >= 0 ? " + var + " > " + limit + " : " + var + " < " + limit + ") " + done);
  }
  // NEXT jumps back to this label, past the entry test.
  emit_label(e, block_label("for", id, "top"));
}

void emit_next(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  // One NEXT can close several blocks, as in NEXT J, I. Each block in s.blocks gets its own retry
  // point and step code, in the listed order.
  for (int32_t id : s.blocks) {
    const Block& b = block_of(e, id);
    const Statement* f = for_statement_of(e, id);
    const std::string retry = emit_retry_point(e);
    if (!b.variable || !f) continue;
    const std::string t = cpp_type(b.type);
    const std::string var = emit_place(e, *f->targets[0]);
    const std::string limit = block_label("for", id, "limit");
    const std::string more = block_label("for", id, "more");
    double constant = 0;
    const bool fixed = constant_step(*f, b.type, &constant);
    std::string step;
    if (fixed) {
      // The FOR statement's step is derived again with constant_step, so NEXT steps by the same
      // constant that FOR's entry test assumed.
      step = emit_step_literal(e, s, b.type, constant);
    } else {
      step = block_label("for", id, "step");
    }
    emit_line(e, "{");
    emit_line(e, t + " value = " + family(b.type) + "_add(" + var + ", " + step + ");", 2);
    emit_line(e, more + " = !error_pending();", 2);
    emit_line(e, "if (" + more + ") {", 2);
    emit_line(e, var + " = value;", 3);
    if (fixed)
      emit_line(e, more + " = value " + (constant >= 0 ? "<=" : ">=") + " " + limit + ";", 3);
    else
      emit_line(e, more + " = " + step + " >= 0 ? value <= " + limit + " : value >= " + limit + ";", 3);
    emit_line(e, "}", 2);
    emit_line(e, "}");
    emit_epilogue(e, s, retry);
    // The jump back comes after the epilogue. It reads the hidden more flag because the local
    // braces have already closed at this point.
    emit_line(e, "if (" + more + ") " + jump(e, block_label("for", id, "top")));
    emit_used_label(e, block_label("for", id, "end"));
  }
}

void emit_while(Emitter& e, const Statement& s) {
  const int32_t id = s.block;
  if (s.kind == StatementKind::WHILE) {
    // The top label comes before WHEND's target prologue. WEND's jump therefore runs the WHILE's
    // prologue, retry point and condition again.
    emit_label(e, block_label("while", id, "top"));
    emit_label_prologue(e, s);
    const std::string retry = emit_retry_point(e);
    emit_line(e, "if (!(" + branch_test(e, *s.args[0], true) + ")) " + goto_label(e, block_label("while", id, "end")));
    emit_line(e, event_test(e, s, retry));
    emit_site_next(e, retry);
    return;
  }
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  emit_epilogue(e, s, retry);
  // A WEND whose block id is negative gets no jump or label.
  if (id >= 0) {
    emit_line(e, jump(e, block_label("while", id, "top")));
    emit_used_label(e, block_label("while", id, "end"));
  }
}

void emit_do(Emitter& e, const Statement& s) {
  const int32_t id = s.block;
  if (s.kind == StatementKind::DO) {
    emit_label(e, block_label("do", id, "top"));
    emit_label_prologue(e, s);
    if (s.args.empty()) return;
    const std::string retry = emit_retry_point(e);
    // DO UNTIL X builds its test with when_true false, so the loop body runs while X == 0 and a
    // false result goes to do_N_end.
    emit_line(e, "if (!(" + branch_test(e, *s.args[0], !s.until) + ")) " + goto_label(e, block_label("do", id, "end")));
    emit_line(e, event_test(e, s, retry));
    emit_site_next(e, retry);
    return;
  }
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  // A LOOP whose block id is negative emits only its prologue and retry point.
  if (id < 0) return;
  if (s.args.empty()) {
    emit_epilogue(e, s, retry);
    emit_line(e, jump(e, block_label("do", id, "top")));
  } else {
    // Worked example for LOOP UNTIL X: when X is 0, "== 0" holds, the event test runs, and the
    // jump goes back to do_N_top. When X is nonzero, control falls through to the end label.
    emit_line(e, "if (" + branch_test(e, *s.args[0], !s.until) + ") {");
    emit_line(e, event_test(e, s, retry), 2);
    emit_site_next(e, retry);
    emit_line(e, jump(e, block_label("do", id, "top")), 2);
    emit_line(e, "}");
  }
  emit_used_label(e, block_label("do", id, "end"));
}

// SELECT CASE keeps its value in a variable of the program (a string in a descriptor that
// program_enter makes); each CASE tests it.
std::string select_value(int32_t id, BasicType type) {
  // A numeric selector lives in the hidden select_N_value, which emit_select declares. A string
  // selector is held in select_N_text.
  return type == BasicType::STRING ? "select_" + std::to_string(id) + "_text" : block_label("select", id, "value");
}

std::string case_test(Emitter& e, const CaseTest& t, const std::string& selector, BasicType type) {
  // Numeric CASE values are compared in double on both sides, so an INTEGER selector against 2.5
  // compares 2.0 with 2.5 instead of truncating. String comparisons call the run-time and test the
  // result against 0.
  auto number = [&](const Expr& x) { return "double(" + emit_expression(e, x) + ")"; };
  const std::string sel = type == BasicType::STRING ? selector : "double(" + selector + ")";
  auto compare = [&](Operator op, const Expr& x) {
    if (type == BasicType::STRING) {
      const char* f = op == Operator::EQUAL ? "string_equal" : op == Operator::NOT_EQUAL ? "string_not_equal"
                    : op == Operator::LESS ? "string_less" : op == Operator::GREATER ? "string_greater"
                    : op == Operator::LESS_EQUAL ? "string_less_equal" : "string_greater_equal";
      return std::string(f) + "(" + sel + ", " + emit_expression(e, x) + ") != 0";
    }
    const char* c = op == Operator::EQUAL ? "==" : op == Operator::NOT_EQUAL ? "!=" : op == Operator::LESS ? "<"
                  : op == Operator::GREATER ? ">" : op == Operator::LESS_EQUAL ? "<=" : ">=";
    return sel + " " + c + " " + number(x);
  };
  switch (t.kind) {
    case CaseTestKind::VALUE: return compare(Operator::EQUAL, *t.first);
    case CaseTestKind::IS: return compare(t.op, *t.first);
    case CaseTestKind::RANGE:
      // A range includes both ends. CASE A TO B on block 2 gives "(double(select_2_value) >=
      // double(A) && double(select_2_value) <= double(B))".
      return "(" + compare(Operator::GREATER_EQUAL, *t.first) + " && " + compare(Operator::LESS_EQUAL, *t.last) + ")";
  }
  // Only a test kind outside the three handled above gets this constant.
  return "false";
}

void emit_select(Emitter& e, const Statement& s) {
  const int32_t id = s.block;
  // Without a block, every SELECT part is only its prologue.
  if (id < 0) {
    emit_label_prologue(e, s);
    return;
  }
  const Block& b = block_of(e, id);
  const std::string value = select_value(id, b.type);
  switch (s.kind) {
    case StatementKind::SELECT_CASE: {
      emit_label_prologue(e, s);
      const std::string retry = emit_retry_point(e);
      if (b.type == BasicType::STRING) {
        emit_line(e, "{");
        emit_line(e, "BasicString* value = " + emit_value(e, *s.args[0]) + ";", 2);
        emit_line(e, "if (!error_pending()) string_assign(" + value + ", value);", 2);
        emit_line(e, "}");
      } else if (b.type != BasicType::NONE) {
        e.hidden.push_back(std::string(cpp_type(b.type)) + " " + value + " = 0;");
        emit_line(e, "{");
        emit_line(e, std::string(cpp_type(b.type)) + " value = " + emit_value(e, *s.args[0]) + ";", 2);
        emit_line(e, "if (!error_pending()) " + value + " = value;", 2);
        emit_line(e, "}");
      }
      emit_epilogue(e, s, retry);
      return;
    }
    case StatementKind::CASE:
    case StatementKind::CASE_ELSE: {
      const int32_t part = ++e.block_parts[size_t(id)];
      // The first CASE follows the SELECT directly, so it needs neither label nor jump. Each later
      // CASE first ends the previous CASE's statements with a jump to select_N_end.
      if (part > 1) {
        emit_line(e, goto_label(e, block_label("select", id, "end")));
        emit_label(e, block_label("select", id, std::to_string(part)));
      }
      emit_label_prologue(e, s);
      if (s.kind == StatementKind::CASE_ELSE || b.type == BasicType::NONE) return;
      const std::string retry = emit_retry_point(e);
      std::string test;
      // The tests of one CASE are joined with ||, so CASE 1, 3 TO 5 matches when any of them
      // holds.
      for (const CaseTest& t : s.cases) test += (test.empty() ? "" : " || ") + case_test(e, t, value, b.type);
      // Worked example for SELECT with two CASEs in block 5: the first CASE jumps to select_5_2 on
      // failure, and the second places select_5_2 and jumps to select_5_3. END SELECT, with
      // b.parts at 2, places select_5_3 and then select_5_end.
      emit_line(e, "if (!(string_release_temporaries(TempMark, int32_t(" + test + ")) != 0 || error_pending())) " +
                       jump(e, block_label("select", id, std::to_string(part + 1))));
      emit_line(e, event_test(e, s, retry));
      emit_site_next(e, retry);
      return;
    }
    default:  // END SELECT
      // With no CASE at all, no test jumps to a part label, so none is placed.
      if (!b.has_else && b.parts > 0) emit_label(e, block_label("select", id, std::to_string(b.parts + 1)));
      emit_used_label(e, block_label("select", id, "end"));
      emit_label_prologue(e, s);
      return;
  }
}

// The FOR statement that opened a block.
const Statement* for_statement_of(const Emitter& e, int32_t block) {
  // A negative or out-of-range block id gives nullptr, and emit_next skips that block.
  return block >= 0 && size_t(block) < e.for_statements.size() ? e.for_statements[size_t(block)] : nullptr;
}

}  // namespace

void emit_control(Emitter& e, const Statement& s) {
  switch (s.kind) {
    case StatementKind::IF: emit_one_line_if(e, s); return;
    case StatementKind::IF_BLOCK:
    case StatementKind::ELSEIF:
    case StatementKind::ELSE:
    case StatementKind::END_IF:
      // A block part whose block id is negative emits only its prologue.
      if (s.block < 0) return emit_label_prologue(e, s);
      emit_if_part(e, s);
      return;
    case StatementKind::GOSUB: emit_gosub(e, s); return;
    case StatementKind::RETURN: emit_return(e, s); return;
    case StatementKind::ON_GOTO:
    case StatementKind::ON_GOSUB: emit_on(e, s); return;
    case StatementKind::FOR: emit_for(e, s); return;
    case StatementKind::NEXT: emit_next(e, s); return;
    case StatementKind::WHILE:
    case StatementKind::WEND: emit_while(e, s); return;
    case StatementKind::DO:
    case StatementKind::LOOP: emit_do(e, s); return;
    case StatementKind::EXIT_FOR:
      emit_label_prologue(e, s);
      // EXIT FOR and EXIT DO jump to the end label that NEXT or LOOP places through
      // emit_used_label.
      if (s.block >= 0) emit_line(e, goto_label(e, block_label("for", s.block, "end")));
      return;
    case StatementKind::EXIT_DO:
      emit_label_prologue(e, s);
      if (s.block >= 0) emit_line(e, goto_label(e, block_label("do", s.block, "end")));
      return;
    case StatementKind::SELECT_CASE:
    case StatementKind::CASE:
    case StatementKind::CASE_ELSE:
    case StatementKind::END_SELECT: emit_select(e, s); return;
    // Statement kinds not handled here emit nothing in this function.
    default: return;
  }
}
