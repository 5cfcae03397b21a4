// Statements that do their work and go on: assignment, PRINT, INPUT, DIM, READ, SWAP and
// the screen statements; and the frame every statement is emitted in.
#include "basc/emitter/emitter_internal.h"

#include <algorithm>

// A numbered line becomes "line_N". A label becomes "label_" plus the label with each '.' turned
// into '_', because C++ identifiers cannot contain a period; for example, "main.loop" gives
// label_main_loop.
std::string jump_label(const Statement& target) {
  if (target.line_number >= 0) return "line_" + std::to_string(target.line_number);
  std::string name = "label_";
  for (char ch : target.label) name += ch == '.' ? '_' : ch;
  return name;
}

// e.targets is keyed by the statement's address, so two statements with the same text are still
// told apart.
bool statement_is_jump_target(const Emitter& e, const Statement& s) { return e.targets.count(&s) != 0; }

// A C++ label is emitted only when something jumps here. A numbered line also updates erl_line and
// passes its number as a double literal ("N.0") along with the source line. A line that has only a
// label calls program_label_event instead. A statement with neither emits no call.
void emit_label_prologue(Emitter& e, const Statement& s) {
  if (statement_is_jump_target(e, s)) emit_label(e, jump_label(s));
  const Digits line(s.at.line);
  if (s.line_number >= 0) e.erl_line = s.line_number;
  if (s.line_number >= 0)
    emit_pieces(e, 1, {"program_label(", Digits(s.line_number).view, ".0, ", line.view, ");"});
  else if (!s.label.empty())
    emit_pieces(e, 1, {"program_label_event(", line.view, ");"});
}

std::string emit_retry_point(Emitter& e) {
  // The counter is pre-incremented, so labels run retry_1, retry_2, and so on. Each label is
  // registered with error_site_define so that emit_epilogue can come back to it.
  std::string label = "retry_";
  label += Digits(++e.statement_count).view;
  emit_pieces(e, 0, {label, ":;"});
  error_site_define(e, label);
  return label;
}

// Where INPUT stores a variable: its descriptor, or the address of its number.
std::string variable_address(Emitter& e, const Expr& target) {
  // A string is stored through its descriptor. A simple numeric variable's symbol already holds a
  // pointer to its value, so it is passed as is, while elements and fields take the address of
  // their place.
  if (target.type == BasicType::STRING) return emit_place(e, target);
  if (target.kind == ExprKind::NAME && target.symbol->kind == SymbolKind::VARIABLE) return target.symbol->cpp;
  return "&" + emit_place(e, target);
}

void emit_epilogue(Emitter& e, const Statement& s, const std::string& retry) {
  // When program_statement_end returns true, programs with error sites run the action from
  // error_site_action. Otherwise control jumps back to the retry label emitted before the
  // statement's code.
  if (e.program.has_sites()) {
    emit_pieces(e, 1, {"if (program_statement_end(", Digits(s.at.line).view, ")) ", error_site_action(e, retry)});
    emit_site_next(e, retry);
    return;
  }
  emit_pieces(e, 1, {"if (program_statement_end(", Digits(s.at.line).view, ")) goto ", retry, ";"});
}

const char* input_type_code(BasicType t) {
  // DOUBLE, and any type not listed, is read as INPUT_DOUBLE.
  switch (t) {
    case BasicType::STRING: return "INPUT_STRING";
    case BasicType::INTEGER: return "INPUT_INTEGER";
    case BasicType::LONG: return "INPUT_LONG";
    case BasicType::SINGLE: return "INPUT_SINGLE";
    default: return "INPUT_DOUBLE";
  }
}

namespace {

// X$ = X$ + rest: the leftmost operand of a chain of concatenations is the target itself.
const Expr* append_rest(const Expr& target, const Expr& value, std::vector<const Expr*>& pieces) {
  // This walks down the left operands of a chain of string additions, inserting each right operand
  // at the front, so pieces ends up in source order. For X$ = X$ + A$ + B$, parsed as ((X$ + A$) +
  // B$), B$ is inserted, then A$ before it, and the leftmost X$ matches. It returns nullptr if it
  // meets anything other than a string addition, or if the leftmost operand is not the same plain
  // variable; pieces may already hold entries then.
  if (value.kind != ExprKind::BINARY || value.op != Operator::ADD || value.type != BasicType::STRING) return nullptr;
  const Expr* left = value.args[0].get();
  pieces.insert(pieces.begin(), value.args[1].get());
  if (left->kind == ExprKind::NAME && left->symbol == target.symbol && !left->has_arguments &&
      target.kind == ExprKind::NAME && target.symbol->kind == SymbolKind::VARIABLE)
    return left;
  return append_rest(target, *left, pieces);
}

// Records are handed to emit_record_assignment. Strings try the in-place append first and then an
// assignment. Numbers are assigned directly only for a simple variable whose value cannot fail.
// Otherwise the value goes into a temporary that is stored only when no error is pending.
void emit_let(Emitter& e, const Statement& s) {
  const Expr& target = *s.targets[0];
  const Expr& value = *s.args[0];
  const bool fails = expression_may_fail(value);
  if (target.type == BasicType::RECORD) {
    emit_record_assignment(e, s);
    return;
  }
  if (target.type == BasicType::STRING) {
    std::vector<const Expr*> pieces;
    if (append_rest(target, value, pieces)) {
      // One character or a literal goes on without a temporary string.
      const Expr& piece = *pieces[0];
      if (pieces.size() == 1 && piece.kind == ExprKind::FUNCTION && piece.function == KW_CHR_S) {
        emit_line(e, "string_append_char(" + emit_place(e, target) + ", " + emit_argument(e, *piece.args[0]) + ");");
        return;
      }
      if (pieces.size() == 1 && piece.kind == ExprKind::STRING) {
        emit_line(e, "string_append_bytes(" + emit_place(e, target) + ", " + cpp_string(piece.text) + ", " +
                         std::to_string(piece.text.size()) + ");");
        return;
      }
      // The remaining pieces are concatenated left to right and appended once; for example, {A$,
      // B$} gives string_append(X, string_concat(A, B)).
      std::string rest = emit_expression(e, *pieces[0]);
      for (size_t i = 1; i < pieces.size(); ++i) rest = "string_concat(" + rest + ", " + emit_expression(e, *pieces[i]) + ")";
      emit_line(e, "string_append(" + emit_place(e, target) + ", " + rest + ");");
      return;
    }
    // If the value cannot fail it is assigned directly. Otherwise a temporary keeps the target's
    // old contents when evaluation raises an error.
    if (!fails) {
      emit_line(e, "string_assign(" + emit_place(e, target) + ", " + emit_value(e, value) + ");");
      return;
    }
    emit_line(e, "{");
    emit_line(e, "BasicString* value = " + emit_value(e, value) + ";", 2);
    emit_line(e, "if (!error_pending()) string_assign(" + emit_place(e, target) + ", value);", 2);
    emit_line(e, "}");
    return;
  }
  // Elements and fields go through the temporary as well, even when the value cannot fail, because
  // their place may itself raise an error.
  if (!fails && target.kind == ExprKind::NAME && target.symbol->kind == SymbolKind::VARIABLE) {
    emit_line(e, emit_place(e, target) + " = " + emit_value(e, value) + ";");
    return;
  }
  emit_line(e, "{");
  emit_line(e, std::string(cpp_type(target.type)) + " value = " + emit_value(e, value) + ";", 2);
  emit_line(e, "if (!error_pending()) " + emit_place(e, target) + " = value;", 2);
  emit_line(e, "}");
}

// PRINT USING: the format, then each item in its field; SINGLE items show 7 digits, the
// others 16, before the field rounds them.
void emit_print_using(Emitter& e, const Statement& s) {
  // Every step is joined with "&&", so the first one to return false stops the rest and also skips
  // program_using_end. Only expression items add steps. The line ends only when the last item is
  // an expression, and s.print.back() needs at least one print item.
  std::string chain = (s.file ? "program_file_using_begin(file, " : "program_using_begin(") + emit_value(e, *s.args[0]) + ")";
  for (const PrintItem& item : s.print) {
    if (item.kind != PrintItemKind::EXPRESSION) continue;
    const Expr& x = *item.value;
    if (x.type == BasicType::STRING)
      chain += " && program_using_string(" + emit_value(e, x) + ")";
    else
      chain += " && program_using_number(double(" + emit_value(e, x) + "), " +
               (x.type == BasicType::SINGLE ? "7" : "16") + ")";
  }
  const bool line_ends = s.print.back().kind == PrintItemKind::EXPRESSION;
  emit_line(e, "if (" + chain + ") program_using_end(" + (line_ends ? "true" : "false") + ");");
}

void emit_print_items(Emitter& e, const Statement& s) {
  // A non-empty args list marks PRINT USING, whose format is args[0].
  if (!s.args.empty()) {
    emit_print_using(e, s);
    return;
  }
  // PRINT # writes the same items to the file.
  const std::string print = s.file ? "program_file_print_" : "program_print_";
  const std::string file = s.file ? "file, " : "";
  const std::string file_only = s.file ? "file" : "";
  // Each item adds one step, and a semicolon adds none. As with USING, the "&&" chain stops at the
  // first step that returns false.
  std::vector<std::string> steps;
  for (const PrintItem& item : s.print) {
    switch (item.kind) {
      case PrintItemKind::EXPRESSION:
        steps.push_back(print + "item(" + file +
                        (item.value->type == BasicType::STRING ? emit_value(e, *item.value)
                                                               : emit_print_number(e, *item.value)) +
                        ")");
        break;
      case PrintItemKind::COMMA: steps.push_back(print + "comma(" + file_only + ")"); break;
      case PrintItemKind::TAB: steps.push_back(print + "tab(" + file + emit_argument(e, *item.value) + ")"); break;
      case PrintItemKind::SPC: steps.push_back(print + "spc(" + file + emit_argument(e, *item.value) + ")"); break;
      case PrintItemKind::SEMICOLON: break;
    }
  }
  // A PRINT that ends in a separator, TAB() or SPC() leaves the cursor where it is.
  const bool line_ends = s.print.empty() || s.print.back().kind == PrintItemKind::EXPRESSION;
  std::string chain;
  // For example, "PRINT A;" has one step and does not end the line, so it is emitted as a bare
  // call. A plain "PRINT" has no steps and emits only the end call.
  for (const std::string& step : steps) chain += (chain.empty() ? "" : " && ") + step;
  const std::string end = print + "end(" + file_only + ");";
  if (chain.empty()) {
    if (line_ends) emit_line(e, end);
    return;
  }
  if (line_ends) emit_line(e, "if (" + chain + ") " + end);
  else if (steps.size() == 1) emit_line(e, chain + ";");
  else emit_line(e, "(void)(" + chain + ");");
}

void emit_print(Emitter& e, const Statement& s) {
  // The print helpers refer to "file" by name, so any PRINT # needs this block, which also
  // evaluates the file number once.
  if (!s.file) {
    emit_print_items(e, s);
    return;
  }
  emit_line(e, "{");
  emit_line(e, "const int32_t file = " + emit_argument(e, *s.file) + ";", 2);
  emit_print_items(e, s);
  emit_line(e, "}");
}

void emit_input(Emitter& e, const Statement& s) {
  if (s.file) {
    emit_file_input(e, s);
    return;
  }
  // A single prompted INPUT that moves the cursor takes one program_input call. Any other form
  // sets the prompt first, fills the tables from index 1, then reads. keep_cursor passes 0 as the
  // second argument of program_input_read. LINE INPUT marks each entry as a string line, whatever
  // the target's type.
  const std::string prompt = s.args[0] ? emit_expression(e, *s.args[0]) : "nullptr";
  const bool line = s.kind == StatementKind::LINE_INPUT;
  if (!line && s.targets.size() == 1 && s.prompt_question && !s.keep_cursor) {
    const Expr& t = *s.targets[0];
    emit_line(e, "program_input(" + prompt + ", " + variable_address(e, t) + ", " + input_type_code(t.type) + ");");
    return;
  }
  emit_line(e, "program_input_prompt(" + prompt + ", " + (s.prompt_question ? "1" : "0") + ");");
  for (size_t i = 0; i < s.targets.size(); ++i) {
    const Expr& t = *s.targets[i];
    const std::string k = std::to_string(i + 1);
    emit_line(e, "InputVariableTable[" + k + "] = " + variable_address(e, t) + ";");
    emit_line(e, "InputTypeTable[" + k + "] = " + (line ? std::string("INPUT_STRING | INPUT_TYPE_LINE")
                                                        : std::string(input_type_code(t.type))) + ";");
  }
  emit_line(e, "program_input_read(" + std::to_string(s.targets.size()) + ", " + (s.keep_cursor ? "0" : "1") + ");");
}

void emit_dim(Emitter& e, const Statement& s) {
  // REDIM erases any item that has a symbol before the is_array test. An omitted lower bound takes
  // OPTION BASE; for example, with base 0, DIM A(5, 2 TO 7) gives lower {0, 2} and upper {5, 7}.
  for (const DimItem& item : s.dims) {
    // REDIM gives the elements back and dimensions the array anew.
    if (s.kind == StatementKind::REDIM && item.symbol) emit_line(e, "array_erase(" + item.symbol->cpp + ");");
    if (!item.is_array || !item.symbol) continue;
    std::string lower, upper;
    for (size_t d = 0; d < item.upper.size(); ++d) {
      lower += (d ? ", " : "") + (item.lower[d] ? emit_argument(e, *item.lower[d]) : std::to_string(e.program.option_base));
      upper += (d ? ", " : "") + emit_argument(e, *item.upper[d]);
    }
    emit_line(e, "{");
    emit_line(e, "const int32_t lower[] = {" + lower + "};", 2);
    emit_line(e, "const int32_t upper[] = {" + upper + "};", 2);
    // A procedure's STATIC array is dimensioned by the first call's DIM only.
    const bool common = std::find(e.program.common.begin(), e.program.common.end(), item.symbol) != e.program.common.end();
    emit_line(e, std::string(item.symbol->kept ? "if (" + item.symbol->cpp + ".dimensions == 0) " : "") +
                     (common && s.kind == StatementKind::DIM ? "array_dim_common(" : "array_dim(") +
                     item.symbol->cpp + ", " + std::to_string(item.upper.size()) + ", lower, upper);", 2);
    emit_line(e, "}");
  }
}

const char* read_function(BasicType t) {
  // DOUBLE, and any type not listed, is read with data_read_double.
  switch (t) {
    case BasicType::INTEGER: return "data_read_integer";
    case BasicType::LONG: return "data_read_long";
    case BasicType::SINGLE: return "data_read_single";
    default: return "data_read_double";
  }
}

void emit_read(Emitter& e, const Statement& s) {
  // Targets are read in order. A string is read directly into its descriptor. A number goes
  // through a temporary and is stored only when no error is pending, so a failed read leaves the
  // variable unchanged.
  for (const ExprPtr& t : s.targets) {
    if (t->type == BasicType::STRING) {
      emit_line(e, "data_read_string(" + emit_place(e, *t) + ");");
      continue;
    }
    emit_line(e, "{");
    emit_line(e, std::string(cpp_type(t->type)) + " value = " + read_function(t->type) + "();", 2);
    emit_line(e, "if (!error_pending()) " + emit_place(e, *t) + " = value;", 2);
    emit_line(e, "}");
  }
}

void emit_swap(Emitter& e, const Statement& s) {
  // Both targets are taken to have a's type. The two addresses are taken before anything changes,
  // and nothing is exchanged if forming either place left an error pending.
  const Expr& a = *s.targets[0];
  const Expr& b = *s.targets[1];
  if (a.type == BasicType::STRING) {
    emit_line(e, "string_swap(" + emit_place(e, a) + ", " + emit_place(e, b) + ");");
    return;
  }
  const std::string t = cpp_type(a.type);
  emit_line(e, "{");
  emit_line(e, t + "* first = &" + emit_place(e, a) + ";", 2);
  emit_line(e, t + "* second = &" + emit_place(e, b) + ";", 2);
  emit_line(e, "if (!error_pending()) {", 2);
  emit_line(e, t + " kept = *first;", 3);
  emit_line(e, "*first = *second;", 3);
  emit_line(e, "*second = kept;", 3);
  emit_line(e, "}", 2);
  emit_line(e, "}");
}

// Arguments that may be left out, as run-time operations take them: each value (0 when
// absent) and a flag word with bit i set when argument i was given.
std::string optional_arguments(Emitter& e, const Statement& s, size_t count) {
  // A missing argument is either a null entry or an index past the end of args. For example, COLOR
  // 1, , 3 gives "1, 0, 3, 5", because bits 0 and 2 are set; callers ask for at most 5 arguments.
  std::string values;
  int32_t flags = 0;
  for (size_t i = 0; i < count; ++i) {
    const Expr* a = i < s.args.size() ? s.args[i].get() : nullptr;
    values += (i ? ", " : "") + (a ? emit_argument(e, *a) : std::string("0"));
    if (a) flags |= 1 << i;
  }
  return values + ", " + std::to_string(flags);
}

}  // namespace

void emit_statement(Emitter& e, const Statement& s) {
  {
    // The BASIC text as a comment: control characters (which the jumps' placeholders are
    // made of) become blanks, and a backslash at its end would join the next line to it.
    std::string clean;
    std::string_view text = s.text;
    if (std::any_of(text.begin(), text.end(), [](char ch) { return uint8_t(ch) < 0x20 && ch != '\t'; })) {
      clean = s.text;
      for (char& ch : clean)
        if (uint8_t(ch) < 0x20 && ch != '\t') ch = ' ';
      text = clean;
    }
    while (!text.empty() && (text.back() == '\\' || text.back() == ' ')) text.remove_suffix(1);
    const Digits number(s.line_number);
    emit_pieces(e, 1, {"// ", s.line_number >= 0 ? number.view : "", s.line_number >= 0 ? " " : "", s.label,
                       s.label.empty() ? "" : ": ", text});
  }
  // Statements that only declare something emit just their label. Control, error and trap
  // statements have their own emitters. Every other statement gets a prologue, a retry point, its
  // body and an epilogue.
  if (statement_is_procedural(s.kind)) {
    emit_procedure_statement(e, s);
    return;
  }
  switch (s.kind) {
    case StatementKind::REM:
    case StatementKind::DATA:
    case StatementKind::DEF_FN:
    case StatementKind::CONST:
    case StatementKind::DEFTYPE:
    case StatementKind::OPTION_BASE:
    case StatementKind::KEY_DISPLAY:
    case StatementKind::METACOMMAND:
    case StatementKind::UNSUPPORTED:
    case StatementKind::COMMON:
      emit_label_prologue(e, s);
      return;
    case StatementKind::RUN:
      // A RUN without an argument resets the program, the error handler and the DATA pointer. It
      // then jumps to the start, or to the line given in its jump. A RUN with an argument goes on
      // to emit_chain below.
      if (!s.args.empty()) break;  // RUN "program": a statement like any other
      emit_label_prologue(e, s);
      emit_line(e, "program_clear();");
      if (e.program.error_handler) emit_line(e, "error_handler_reset();");
      emit_line(e, "data_restore(0);");
      emit_line(e, jump(e, s.jumps.empty() ? std::string(PROGRAM_START_LABEL) : jump_label(*s.jumps[0].target)));
      return;
    case StatementKind::GOTO:
      emit_label_prologue(e, s);
      // A GOTO whose target did not resolve emits only its label.
      if (s.jumps[0].target) {
        emit_line(e, jump(e, jump_label(*s.jumps[0].target)));
      }
      return;
    case StatementKind::END:
    case StatementKind::STOP:
      emit_label_prologue(e, s);
      emit_line(e, "end_statement();");
      return;
    case StatementKind::SYSTEM:
      emit_label_prologue(e, s);
      emit_line(e, "program_system();");
      return;
    case StatementKind::IF:
    case StatementKind::IF_BLOCK:
    case StatementKind::ELSEIF:
    case StatementKind::ELSE:
    case StatementKind::END_IF:
    case StatementKind::GOSUB:
    case StatementKind::RETURN:
    case StatementKind::ON_GOTO:
    case StatementKind::ON_GOSUB:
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
      emit_control(e, s);
      return;
    case StatementKind::ON_ERROR:
    case StatementKind::RESUME:
    case StatementKind::ERROR_RAISE:
      emit_error_statement(e, s);
      return;
    case StatementKind::ON_TIMER:
    case StatementKind::TIMER_SWITCH:
    case StatementKind::ON_KEY:
    case StatementKind::KEY_SWITCH:
    case StatementKind::KEY_DEFINE:
      emit_trap_statement(e, s);
      return;
    default:
      break;
  }
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  switch (s.kind) {
    case StatementKind::LET: emit_let(e, s); break;
    case StatementKind::PRINT: emit_print(e, s); break;
    case StatementKind::INPUT:
    case StatementKind::LINE_INPUT: emit_input(e, s); break;
    case StatementKind::DIM:
    case StatementKind::REDIM:
      emit_dim(e, s);
      break;
    case StatementKind::ERASE:
      for (const DimItem& item : s.dims) {
        if (!item.symbol) continue;
        // Dynamic arrays, or any array under the GW dialect, give their storage back. Other arrays
        // keep their dimensions and are cleared.
        const bool give_back = item.symbol->dynamic || e.program.dialect == Dialect::GW;
        emit_line(e, std::string(give_back ? "array_erase(" : "array_clear(") + item.symbol->cpp + ");");
      }
      break;
    case StatementKind::READ: emit_read(e, s); break;
    case StatementKind::RESTORE: emit_line(e, "data_restore(" + std::to_string(s.data_index) + ");"); break;
    case StatementKind::SWAP: emit_swap(e, s); break;
    case StatementKind::RANDOMIZE:
      if (s.args.empty()) emit_line(e, "program_randomize_prompt();");
      else emit_line(e, "random_seed(" + emit_converted(e, *s.args[0], BasicType::DOUBLE) + ");");
      break;
    case StatementKind::CLS:
      // Without an argument, or with a null first argument, every value is 0. With one, its value
      // is passed with the last flag set to 1.
      if (s.args.empty() || !s.args[0]) emit_line(e, "cls(0, 0, 0);");
      else emit_line(e, "cls(" + emit_argument(e, *s.args[0]) + ", 0, 1);");
      break;
    case StatementKind::COLOR: emit_line(e, "colour_set(" + optional_arguments(e, s, 3) + ");"); break;
    case StatementKind::LOCATE: emit_line(e, "locate(" + optional_arguments(e, s, 5) + ");"); break;
    case StatementKind::SCREEN: emit_line(e, "screen_set(" + optional_arguments(e, s, 4) + ");"); break;
    case StatementKind::WIDTH: emit_line(e, "width_set(0, " + optional_arguments(e, s, 2) + ");"); break;
    case StatementKind::VIEW_PRINT:
      if (s.args.empty()) emit_line(e, "view_print(0, 0, false);");
      else emit_line(e, "view_print(" + emit_argument(e, *s.args[0]) + ", " + emit_argument(e, *s.args[1]) + ", true);");
      break;
    case StatementKind::BEEP: emit_line(e, "beep();"); break;
    case StatementKind::SLEEP:
      if (s.args.empty()) emit_line(e, "program_sleep(0, false);");
      else emit_line(e, "program_sleep(" + emit_argument(e, *s.args[0]) + ", true);");
      break;
    case StatementKind::KILL: emit_line(e, "file_kill(" + emit_expression(e, *s.args[0]) + ");"); break;
    case StatementKind::ENVIRON: emit_line(e, "environment_set(" + emit_expression(e, *s.args[0]) + ");"); break;
    case StatementKind::PCOPY:
      emit_line(e, "page_copy(" + emit_argument(e, *s.args[0]) + ", " + emit_argument(e, *s.args[1]) + ");");
      break;
    case StatementKind::MID_ASSIGN:
      // args[0] is the start, args[1] the optional length, and args[2] the replacement text. For
      // example, MID$(A$, 3) = "xy" gives string_mid_replace(A, 3, 0, "xy", 0).
      emit_line(e, "string_mid_replace(" + emit_place(e, *s.targets[0]) + ", " + emit_argument(e, *s.args[0]) + ", " +
                       (s.args[1] ? emit_argument(e, *s.args[1]) + ", " : "0, ") + emit_expression(e, *s.args[2]) +
                       ", " + (s.args[1] ? "1" : "0") + ");");
      break;
    case StatementKind::CLEAR: emit_line(e, "program_clear();"); break;
    case StatementKind::OPEN:
    case StatementKind::CLOSE:
    case StatementKind::WRITE:
    case StatementKind::GET:
    case StatementKind::PUT:
    case StatementKind::SEEK:
    case StatementKind::NAME:
      emit_file_statement(e, s);
      break;
    case StatementKind::CHAIN:
    // A RUN that reaches this switch has an argument, because a bare RUN returned in the first
    // switch.
    case StatementKind::RUN:
      emit_chain(e, s);
      break;
    case StatementKind::FIELD:
    case StatementKind::LSET:
    case StatementKind::RSET:
      emit_field_statement(e, s);
      break;
    case StatementKind::DEF_SEG:
      if (s.args.empty()) emit_line(e, "memory_segment_set(0, false);");
      else emit_line(e, "memory_segment_set(" + emit_argument(e, *s.args[0]) + ", true);");
      break;
    default:
      break;
  }
  // The epilogue follows every statement that reaches this point, including kinds that matched no
  // case above.
  emit_epilogue(e, s, retry);
}
