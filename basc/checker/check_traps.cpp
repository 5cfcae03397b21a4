// The key-trap statements: ON KEY(n) GOSUB, KEY(n) ON/OFF/STOP and KEY n, text$. A key
// number that is a constant must name a key there is; any other is checked when it runs.
#include "basc/checker/checker_internal.h"

#include <cmath>

namespace {

// The constant key number of a statement, or false when it is not a constant.
bool key_number_constant(Checker& c, const Statement& s, int64_t& key) {
  ConstValue v;
  if (!fold_constant(c, *s.args[0], v) || v.type == BasicType::STRING) return false;
  key = std::llround(std::nearbyint(v.number));
  return true;
}

bool key_is_trap(int64_t key) { return key >= 1 && key <= 31; }

bool key_is_definable(int64_t key) { return (key >= 1 && key <= 10) || (key >= 15 && key <= 25) || key == 30 || key == 31; }

}  // namespace

void check_key_statement(Checker& c, Statement& s) {
  if (!check_numeric(c, s.args[0])) return;
  int64_t key = 0;
  const bool constant = key_number_constant(c, s, key);
  switch (s.kind) {
    case StatementKind::ON_KEY:
    case StatementKind::KEY_SWITCH:
      if (constant && !key_is_trap(key))
        check_error(c, s.args[0]->at, "Illegal function call: key trap numbers are 1 to 31");
      if (s.kind == StatementKind::ON_KEY && !s.jumps.empty()) c.program.timer_trap = true;
      return;
    default:  // KEY_DEFINE
      if (constant && !key_is_definable(key))
        check_error(c, s.args[0]->at, "Illegal function call: KEY n, text$ takes 1 to 10, 15 to 25, 30 or 31");
      check_string(c, s.args[1]);
      return;
  }
}
