// The file statements: numbers where file numbers, positions and lengths stand, strings
// where names and GW's mode letter stand, and variables for GET and PUT.
#include "basc/checker/checker_internal.h"

namespace {

void check_get_put(Checker& c, Statement& s) {
  check_numeric(c, s.file);
  if (s.args[0]) check_numeric(c, s.args[0]);
  // Without a variable GET and PUT move the record buffer that FIELD describes.
  if (!s.targets.empty()) record_target_check(c, s.targets[0]);
}

}  // namespace

void check_file_number(Checker& c, Statement& s) {
  if (s.file) check_numeric(c, s.file);
}

void check_file_statement(Checker& c, Statement& s) {
  switch (s.kind) {
    case StatementKind::OPEN:
      check_string(c, s.args[0]);
      check_numeric(c, s.args[1]);
      if (s.args[2]) check_numeric(c, s.args[2]);
      if (s.args[3]) check_string(c, s.args[3]);
      return;
    case StatementKind::CLOSE:
      for (ExprPtr& number : s.args) check_numeric(c, number);
      return;
    case StatementKind::WRITE:
      check_file_number(c, s);
      for (PrintItem& item : s.print) check_expression(c, item.value);
      return;
    case StatementKind::GET:
    case StatementKind::PUT:
      check_get_put(c, s);
      return;
    case StatementKind::SEEK:
      check_numeric(c, s.file);
      check_numeric(c, s.args[0]);
      return;
    case StatementKind::NAME:
      check_string(c, s.args[0]);
      check_string(c, s.args[1]);
      return;
    default:
      return;
  }
}
