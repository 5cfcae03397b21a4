// The file statements in C++: OPEN, CLOSE, WRITE (to a file or the screen), INPUT # and
// LINE INPUT #, GET and PUT of a variable, SEEK, NAME. A statement's file number is
// worked out once, into `file`, before its items.
#include "basc/emitter/emitter_internal.h"

namespace {

// The bytes a numeric variable takes in a file: PC sizes.
const char* size_of(BasicType t) {
  // Gives the byte count GET and PUT pass for a numeric variable: INTEGER takes 2, LONG and SINGLE
  // take 4, and DOUBLE or any other type not listed takes 8.
  switch (t) {
    case BasicType::INTEGER: return "2";
    case BasicType::LONG:
    case BasicType::SINGLE: return "4";
    default: return "8";
  }
}

// A block with the file number in `file`.
void emit_with_file(Emitter& e, const Expr& number, const std::vector<std::string>& lines) {
  emit_line(e, "{");
  // The file number is evaluated once into a const local. Each item line then names `file`, so an
  // expression such as #F + 1 is computed a single time per statement.
  emit_line(e, "const int32_t file = " + emit_argument(e, number) + ";", 2);
  for (const std::string& line : lines) emit_line(e, line, 2);
  emit_line(e, "}");
}

void emit_open(Emitter& e, const Statement& s) {
  const std::string name = emit_value(e, *s.args[0]);
  const std::string number = emit_argument(e, *s.args[1]);
  // A record length, when given, is passed with a flag of 1. Without one the call gets -1 and a
  // flag of 0.
  const std::string length = s.args[2] ? emit_argument(e, *s.args[2]) + ", 1" : "-1, 0";
  // With a fourth argument the statement goes to program_open_short, with that argument's value
  // first. The parsed mode, access and lock are then not passed.
  if (s.args[3]) {
    emit_line(e, "program_open_short(" + emit_value(e, *s.args[3]) + ", " + number + ", " + name + ", " + length + ");");
    return;
  }
  emit_line(e, "file_open(" + name + ", " + std::to_string(s.file_mode) + ", " + std::to_string(s.file_access) +
                   ", " + std::to_string(s.file_lock) + ", " + number + ", " + length + ");");
}

void emit_close(Emitter& e, const Statement& s) {
  // CLOSE with no numbers becomes a single file_close(0, 0). Otherwise each listed number gets its
  // own program_close, in source order.
  if (s.args.empty()) {
    emit_line(e, "file_close(0, 0);");
    return;
  }
  for (const ExprPtr& number : s.args) emit_line(e, "program_close(" + emit_argument(e, *number) + ");");
}

void emit_write(Emitter& e, const Statement& s) {
  // The first arguments of every runtime call name the destination: the block's `file` for WRITE
  // #, or 0 with false for the screen.
  const std::string target = s.file ? "true, file, " : "false, 0, ";
  std::string chain;
  for (size_t i = 0; i < s.print.size(); ++i) {
    const Expr& x = *s.print[i].value;
    const bool text = x.type == BasicType::STRING;
    std::string how = text ? "WRITE_QUOTED" : "0";
    // Strings are written quoted, and the last item also carries WRITE_LAST. For WRITE #1, A$, B
    // the flags are "WRITE_QUOTED" and "0 | WRITE_LAST".
    if (i + 1 == s.print.size()) how += " | WRITE_LAST";
    // Items are joined with && so that writing stops at the first call that returns false.
    chain += std::string(chain.empty() ? "" : " && ") + "program_write_item(" + target +
             (text ? emit_value(e, x) : emit_print_number(e, x)) + ", " + how + ")";
  }
  // With no items only the line end is written. The trailing ", " is cut from the target, so
  // "true, file, " becomes "true, file".
  const std::string line = chain.empty() ? "program_write_end(" + target.substr(0, target.size() - 2) + ");"
                                         : "(void)(" + chain + ");";
  if (s.file) emit_with_file(e, *s.file, {line});
  else emit_line(e, line);
}

void emit_get_put(Emitter& e, const Statement& s) {
  const bool get = s.kind == StatementKind::GET;
  // A given record position is passed with true; without one the call gets 0 and false.
  const std::string position = s.args[0] ? emit_argument(e, *s.args[0]) + ", true" : "0, false";
  // Record variables are handled by emit_record_get_put. It returns true when it has emitted the
  // statement, and nothing more is emitted here.
  if (emit_record_get_put(e, s, position)) return;
  const Expr& target = *s.targets[0];
  std::string line;
  // Strings are passed as their place. Numbers are passed by address with their size_of byte
  // count.
  if (target.type == BasicType::STRING)
    line = std::string(get ? "program_file_get_string" : "program_file_put_string") + "(file, " + position + ", " +
           emit_place(e, target) + ");";
  else
    line = std::string(get ? "program_file_get" : "program_file_put") + "(file, " + position + ", " +
           variable_address(e, target) + ", " + size_of(target.type) + ");";
  emit_with_file(e, *s.file, {line});
}

}  // namespace

void emit_file_input(Emitter& e, const Statement& s) {
  std::vector<std::string> lines;
  for (const ExprPtr& t : s.targets) {
    // Every target's line goes into one block, so the file number is evaluated once for the whole
    // list.
    if (s.kind == StatementKind::LINE_INPUT)
      lines.push_back("program_file_line_input(file, " + emit_place(e, *t) + ");");
    else
      lines.push_back("program_file_input(file, " + variable_address(e, *t) + ", " + input_type_code(t->type) + ");");
  }
  emit_with_file(e, *s.file, lines);
}

void emit_file_statement(Emitter& e, const Statement& s) {
  switch (s.kind) {
    case StatementKind::OPEN: emit_open(e, s); return;
    case StatementKind::CLOSE: emit_close(e, s); return;
    case StatementKind::WRITE: emit_write(e, s); return;
    case StatementKind::GET:
    case StatementKind::PUT: emit_get_put(e, s); return;
    case StatementKind::SEEK:
      // SEEK emits its file number inline, with no block around it.
      emit_line(e, "file_seek_set(" + emit_argument(e, *s.file) + ", " + emit_argument(e, *s.args[0]) + ");");
      return;
    case StatementKind::NAME:
      emit_line(e, "file_rename(" + emit_value(e, *s.args[0]) + ", " + emit_value(e, *s.args[1]) + ");");
      return;
    // Other statement kinds emit nothing here.
    default:
      return;
  }
}
