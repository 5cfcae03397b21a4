// Static and dynamic arrays: a DIM with constant bounds makes a static array, unless
// $DYNAMIC is in effect or the array is a procedure's own; a DIM with bounds known only when
// it runs, and every REDIM, make a dynamic one. ERASE clears a static array's elements and gives a dynamic array's memory
// back (GW-BASIC gives every array's memory back). LBOUND and UBOUND name an array.
#include "basc/checker/checker_internal.h"

namespace {

// The array a bare name stands for, or null (with an error).
Symbol* array_named(Checker& c, const std::string& name, char suffix, SourcePosition at, const char* user) {
  const BasicType type = name_type(c, name, suffix, true);
  auto it = c.arrays.find({name, type});
  if (it == c.arrays.end()) {
    check_error(c, at, std::string(user) + " needs an array: " + name + (suffix ? std::string(1, suffix) : "") +
                           " is not one (Array not defined)");
    return nullptr;
  }
  return it->second;
}

}  // namespace

void check_array_allocation(Checker& c, const Statement& s, DimItem& item) {
  Symbol* a = item.symbol;
  if (s.kind == StatementKind::REDIM) {
    if (a->static_dim) {
      check_error(c, item.at, "Array already dimensioned: " + item.name +
                                  " is static (a DIM with constant bounds); REDIM needs $DYNAMIC or variable bounds");
      return;
    }
    a->dynamic = true;
    return;
  }
  bool constant = true;
  for (size_t d = 0; d < item.upper.size(); ++d) {
    ConstValue ignored;
    if (item.lower[d] && !fold_constant(c, *item.lower[d], ignored)) constant = false;
    if (!fold_constant(c, *item.upper[d], ignored)) constant = false;
  }
  // A procedure's own array is made anew by each call, unless the procedure keeps it.
  const bool local = c.procedure >= 0 && !c.program.procedures[size_t(c.procedure)].is_static && !a->kept;
  if (c.dynamic_arrays || !constant || local) a->dynamic = true;
  else a->static_dim = true;
}

void check_erase(Checker& c, Statement& s) {
  for (DimItem& item : s.dims) item.symbol = array_named(c, item.name, item.suffix, item.at, "ERASE");
}

void check_metacommand(Checker& c, const Statement& s) { c.dynamic_arrays = s.name == "$DYNAMIC"; }

void check_bound_function(Checker& c, ExprPtr& e) {
  const char* name = e->function == KW_LBOUND ? "LBOUND" : "UBOUND";
  if (e->args.empty() || e->args.size() > 2 || !e->args[0]) {
    check_error(c, e->at, std::string(name) + " takes an array and, optionally, a dimension");
    return;
  }
  Expr& array = *e->args[0];
  if (array.kind != ExprKind::NAME || array.has_arguments) {
    check_error(c, array.at, std::string(name) + " needs an array's name, without subscripts");
    return;
  }
  Symbol* a = array_named(c, array.text, array.suffix, array.at, name);
  if (!a) return;
  array.symbol = a;
  array.type = a->type;
  if (e->args.size() == 2 && !check_numeric(c, e->args[1])) return;
  e->type = BasicType::INTEGER;
}
