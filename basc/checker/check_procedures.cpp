// Procedures: SUB and FUNCTION with their parameters, locals, SHARED and STATIC names, and
// DEF FN over several lines. Each procedure's statements are checked in a scope of their
// own after the module's code, so that DIM SHARED anywhere in the module is known to them.
#include "basc/checker/checker_internal.h"

namespace {

using Scope = std::map<std::pair<std::string, BasicType>, Symbol*>;

const char* procedure_word(ProcedureKind k) {
  switch (k) {
    case ProcedureKind::SUB: return "SUB";
    case ProcedureKind::FUNCTION: return "FUNCTION";
    case ProcedureKind::DEF_FN: return "DEF FN";
  }
  return "";
}

// Stamps the procedure index on every statement, including those nested in THEN and ELSE parts, so
// that a jump inside an IF can be compared with its target.
void procedure_mark(std::vector<Statement>& list, int32_t procedure) {
  for (Statement& s : list) {
    s.procedure = procedure;
    procedure_mark(s.then_part, procedure);
    procedure_mark(s.else_part, procedure);
  }
}

// The type of a parameter (or DECLARE's) where the DEF types are `deftypes`.
BasicType parameter_type(Checker& c, const DimItem& p, const std::array<BasicType, 26>& deftypes) {
  // The AS type wins even when a suffix disagrees; the disagreement is reported, but checking goes
  // on with the AS type. Without AS, the suffix decides, and failing that, the DEF type of the
  // first letter. This relies on the name starting with a letter A to Z.
  const BasicType suffix = type_of_suffix(p.suffix);
  if (p.as_type != BasicType::NONE) {
    if (suffix != BasicType::NONE && suffix != p.as_type)
      check_error(c, p.at, "the suffix of " + p.name + " disagrees with AS " + type_name(p.as_type));
    return p.as_type;
  }
  if (suffix != BasicType::NONE) return suffix;
  return deftypes[size_t(p.name[0] - 'A')];
}

// Registers the procedure whose header is at top-level index `index`. Its body range begins and
// ends there until procedures_find meets the matching END. Its number is its position in
// program.procedures, and it is recorded in procedure_names for CALL and function lookups.
void procedure_open(Checker& c, Statement& s, const std::array<BasicType, 26>& deftypes, size_t index) {
  const auto number = int32_t(c.program.procedures.size());
  Procedure& p = c.program.procedures.emplace_back();
  p.definition = &s;
  p.first = p.last = index;
  p.is_static = s.is_static;
  if (s.kind == StatementKind::DEF_FN_BLOCK) {
    p.kind = ProcedureKind::DEF_FN;
    p.symbol = s.symbol;  // made by the prepass, as a one-line DEF FN's
  } else {
    p.kind = s.kind == StatementKind::SUB ? ProcedureKind::SUB : ProcedureKind::FUNCTION;
    // A duplicate is reported but still overwrites the map entry, so later calls resolve to the
    // later definition.
    if (c.procedure_names.count(s.name)) check_error(c, s.at, "Duplicate definition: " + s.name);
    c.procedure_names[s.name] = number;
    Symbol& f = c.program.symbols.emplace_back();
    f.kind = SymbolKind::PROCEDURE;
    f.name = s.name;
    f.type = BasicType::NONE;
    if (p.kind == ProcedureKind::FUNCTION) {
      f.type = type_of_suffix(s.suffix);
      if (f.type == BasicType::NONE) f.type = deftypes[size_t(s.name[0] - 'A')];
    }
    // For example, FUNCTION AREA! gives ProcAreaValue, while a SUB carries no type tag, so SUB
    // AREA gives ProcArea.
    f.cpp = "Proc" + cpp_name(SymbolKind::VARIABLE, s.name, f.type);
    f.at = s.at;
    f.definition = &s;
    p.symbol = &f;
    for (const DimItem& d : s.dims) {
      const BasicType t = parameter_type(c, d, deftypes);
      // Parameters count as duplicates only when name, type and array-ness all agree, so X% and X!
      // may both stand.
      for (const Symbol* q : p.parameters)
        if (q->name == d.name && q->type == t && (q->kind == SymbolKind::ARRAY) == d.is_array)
          check_error(c, d.at, "Duplicate parameter: " + d.name);
      Symbol& param = c.program.symbols.emplace_back();
      param.kind = d.is_array ? SymbolKind::ARRAY : SymbolKind::VARIABLE;
      param.name = d.name;
      param.type = t;
      param.cpp = "l_" + cpp_name(param.kind, d.name, t);
      param.at = d.at;
      p.parameters.push_back(&param);
    }
  }
  if (p.symbol) p.symbol->procedure = number;
  // FUNCTION and DEF FN get a result variable named l_result; check_procedure_name binds an
  // assignment to the function's own name to it.
  if (p.kind != ProcedureKind::SUB && p.symbol) {
    Symbol& r = c.program.symbols.emplace_back();
    r.kind = SymbolKind::VARIABLE;
    r.name = s.name;
    r.type = p.symbol->type;
    r.cpp = "l_result";
    r.at = s.at;
    p.result = &r;
  }
}

bool closes(ProcedureKind k, StatementKind end) {
  switch (k) {
    case ProcedureKind::SUB: return end == StatementKind::END_SUB;
    case ProcedureKind::FUNCTION: return end == StatementKind::END_FUNCTION;
    case ProcedureKind::DEF_FN: return end == StatementKind::END_DEF;
  }
  return false;
}

// DECLARE against the definition: the same kind, the same parameters.
void declare_check(Checker& c, const Statement& s, const std::array<BasicType, 26>& deftypes) {
  auto it = c.procedure_names.find(s.name);
  const bool function = s.keyword == KW_FUNCTION;
  if (it == c.procedure_names.end()) {
    check_error(c, s.at, std::string(function ? "FUNCTION " : "SUB ") + s.name + " is declared but not defined");
    return;
  }
  const Procedure& p = c.program.procedures[size_t(it->second)];
  if ((p.kind == ProcedureKind::FUNCTION) != function) {
    check_error(c, s.at, "DECLARE " + std::string(function ? "FUNCTION " : "SUB ") + s.name + " names a " +
                             procedure_word(p.kind));
    return;
  }
  if (function && type_of_suffix(s.suffix) != BasicType::NONE && type_of_suffix(s.suffix) != p.symbol->type) {
    check_error(c, s.at, "Type mismatch: FUNCTION " + s.name + " is " + type_name(p.symbol->type));
    return;
  }
  if (s.dims.size() != p.parameters.size()) {
    check_error(c, s.at, "Argument-count mismatch: DECLARE and " + std::string(procedure_word(p.kind)) + " " + s.name +
                             " differ in their parameters");
    return;
  }
  for (size_t i = 0; i < s.dims.size(); ++i) {
    const Symbol& q = *p.parameters[i];
    if (parameter_type(c, s.dims[i], deftypes) != q.type || s.dims[i].is_array != (q.kind == SymbolKind::ARRAY)) {
      check_error(c, s.dims[i].at, "Parameter type mismatch: DECLARE and " + std::string(procedure_word(p.kind)) +
                                       " " + s.name + " differ in parameter " + std::to_string(i + 1));
      return;
    }
  }
}

// True when any ON ERROR statement, at any depth, has a jump target, meaning the program installs
// an error handler.
bool handler_named(const std::vector<Statement>& list) {
  for (const Statement& s : list)
    if ((s.kind == StatementKind::ON_ERROR && !s.jumps.empty()) || handler_named(s.then_part) ||
        handler_named(s.else_part))
      return true;
  return false;
}

// With `handler` set, RESUME inside a SUB or FUNCTION is an error. An ON ERROR target must lie in
// module code. Any other jump must stay within the procedure, or the module, in which it stands.
void jumps_check(Checker& c, const std::vector<Statement>& list, bool handler) {
  for (const Statement& s : list) {
    if (s.kind == StatementKind::ON_ERROR) {
      // The handler is in the module's code, wherever ON ERROR GOTO stands.
      for (const LabelRef& ref : s.jumps)
        if (ref.target && ref.target->procedure >= 0)
          check_error(c, ref.at, "ON ERROR GOTO names a line inside a SUB or FUNCTION: the handler must be in "
                                 "the module's code");
    } else if (s.kind == StatementKind::RESUME && s.procedure >= 0 && handler) {
      // The handler is the module's: RESUME belongs to its code.
      check_error(c, s.at, "RESUME inside a SUB or FUNCTION: the handler must be in the module's code");
    } else if (s.kind != StatementKind::RESTORE)
      for (const LabelRef& ref : s.jumps) {
        // Unresolved targets were already reported by resolve_jumps; procedure indices are
        // compared, with -1 for module code.
        if (!ref.target || ref.target->procedure == s.procedure) continue;
        const std::string label = ref.number >= 0 ? "line " + std::to_string(ref.number) : ref.name;
        check_error(c, ref.at, "Label not defined: " + label + " (a jump cannot leave or enter a procedure)");
      }
    jumps_check(c, s.then_part, handler);
    jumps_check(c, s.else_part, handler);
  }
}

// Gathers the site numbers of GOSUB and ON GOSUB statements nested in THEN and ELSE parts, at any
// depth.
void sites_collect(const std::vector<Statement>& list, std::vector<int32_t>& sites) {
  for (const Statement& s : list) {
    if ((s.kind == StatementKind::GOSUB || s.kind == StatementKind::ON_GOSUB) && s.site >= 0) sites.push_back(s.site);
    sites_collect(s.then_part, sites);
    sites_collect(s.else_part, sites);
  }
}

// The type a SHARED or STATIC item names.
BasicType item_type(Checker& c, const DimItem& item) {
  const BasicType suffix = type_of_suffix(item.suffix);
  if (item.as_type != BasicType::NONE) {
    if (suffix != BasicType::NONE && suffix != item.as_type) {
      check_error(c, item.at, "the suffix of " + item.name + " disagrees with AS " + type_name(item.as_type));
      return BasicType::NONE;
    }
    return item.as_type;
  }
  return name_type(c, item.name, item.suffix, item.is_array);
}

// The module's variables and arrays while a procedure is checked.
Scope* ModuleScalars = nullptr;
// These point into procedures_check's copies of the module scope and are set only while it runs.
// check_shared dereferences them only after its c.procedure check.
Scope* ModuleArrays = nullptr;

void check_shared(Checker& c, Statement& s) {
  if (c.procedure < 0 || c.program.procedures[size_t(c.procedure)].kind == ProcedureKind::DEF_FN) {
    check_error(c, s.at, "SHARED stands only inside a SUB or FUNCTION");
    return;
  }
  for (DimItem& item : s.dims) {
    const BasicType type = item_type(c, item);
    if (type == BasicType::NONE) continue;
    // `here` is the procedure's own scope, and `module` is the module's snapshot.
    Scope& here = item.is_array ? c.arrays : c.scalars;
    const auto key = std::make_pair(item.name, type);
    Scope& module = item.is_array ? *ModuleArrays : *ModuleScalars;
    auto known = module.find(key);
    if (auto it = here.find(key); it != here.end()) {
      // A name already in the procedure scope is accepted silently only when it is the very module
      // symbol. Otherwise it was made local earlier, and SHARED comes too late.
      if (known == module.end() || it->second != known->second)
        check_error(c, item.at, "Duplicate definition: " + item.name + " is used before SHARED");
      continue;
    }
    if (item.as_type != BasicType::NONE) (item.is_array ? c.declared_arrays : c.declared_scalars)[item.name] = type;
    Symbol* symbol = nullptr;
    if (known != module.end()) {
      symbol = known->second;
    } else {
      // A module variable that the module's own code never names: made there.
      const int32_t procedure = c.procedure;
      // Making the symbol with c.procedure at -1 and the scopes swapped lets scalar_symbol or
      // array_symbol insert it into the module scope, and lets symbol_place give it module
      // storage. The second swap returns the procedure scope, and the module map keeps the new
      // entry.
      c.procedure = -1;
      std::swap(here, module);
      symbol = item.is_array ? array_symbol(c, item.name, type, 0, item.at) : scalar_symbol(c, item.name, type, item.at);
      std::swap(here, module);
      c.procedure = procedure;
    }
    // The same symbol is entered in the procedure scope, so every use of the name in the body
    // refers to the module's storage.
    here[key] = symbol;
    item.symbol = symbol;
    if (item.as_type != BasicType::NONE) symbol_declare_as(c, symbol, item);
  }
}

void check_static(Checker& c, Statement& s) {
  if (c.procedure < 0 || c.program.procedures[size_t(c.procedure)].kind == ProcedureKind::DEF_FN) {
    check_error(c, s.at, "STATIC stands only inside a SUB or FUNCTION");
    return;
  }
  Procedure& p = c.program.procedures[size_t(c.procedure)];
  for (DimItem& item : s.dims) {
    const BasicType type = item_type(c, item);
    if (type == BasicType::NONE) continue;
    Scope& here = item.is_array ? c.arrays : c.scalars;
    if (here.count({item.name, type})) {
      check_error(c, item.at, "Duplicate definition: " + item.name + " is used before STATIC");
      continue;
    }
    if (item.as_type != BasicType::NONE) (item.is_array ? c.declared_arrays : c.declared_scalars)[item.name] = type;
    // Setting is_static only while the symbol is made lets symbol_place give this one item storage
    // kept between calls, with a prefix such as Static2_. The procedure's own STATIC flag still
    // governs its other locals.
    const bool was_static = p.is_static;
    p.is_static = true;
    item.symbol = item.is_array ? array_symbol(c, item.name, type, 0, item.at) : scalar_symbol(c, item.name, type, item.at);
    p.is_static = was_static;
    if (item.as_type != BasicType::NONE) symbol_declare_as(c, item.symbol, item);
  }
}

// Returns false when any argument fails. After a count mismatch it stops; otherwise it checks
// every argument, so each one gets its own error. Numeric arguments that pass are converted to the
// parameter's type.
bool check_call_arguments(Checker& c, const Procedure& p, std::vector<ExprPtr>& args, SourcePosition at) {
  const std::string what = std::string(procedure_word(p.kind)) + " " + p.symbol->name;
  if (args.size() != p.parameters.size()) {
    const size_t n = p.parameters.size();
    check_error(c, at, "Argument-count mismatch: " + what + " takes " + std::to_string(n) +
                           (n == 1 ? " argument" : " arguments"));
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const Symbol& param = *p.parameters[i];
    ExprPtr& a = args[i];
    // A whole array is written as name() with empty parentheses and no extra parentheses around
    // it; an array parameter accepts only that form, and only an array parameter accepts it.
    const bool whole_array = a->kind == ExprKind::NAME && a->has_arguments && a->args.empty() && !a->parenthesized;
    if (param.kind == SymbolKind::ARRAY || whole_array) {
      if (param.kind != SymbolKind::ARRAY || !whole_array) {
        check_error(c, a->at, "Parameter type mismatch: argument " + std::to_string(i + 1) + " of " + what +
                                  (whole_array ? " is not an array" : " is an array: pass it as name()"));
        ok = false;
        continue;
      }
      const BasicType type = name_type(c, a->text, a->suffix, true);
      if (type != param.type) {
        check_error(c, a->at, "Parameter type mismatch: argument " + std::to_string(i + 1) + " of " + what +
                                  " is an array of " + type_name(param.type));
        ok = false;
        continue;
      }
      // A dimension count of 0 leaves any count already known untouched.
      a->symbol = array_symbol(c, a->text, type, 0, a->at);
      a->type = type;
      a->record = a->symbol->record;
      if (a->record != param.record) {
        check_error(c, a->at, "Parameter type mismatch: argument " + std::to_string(i + 1) + " of " + what +
                                  " is an array of another record type");
        ok = false;
      }
      continue;
    }
    record_expression_check(c, a);
    // An argument whose type came out NONE fails without a further message here.
    if (a->type == BasicType::NONE) {
      ok = false;
      continue;
    }
    if (a->type == BasicType::RECORD || param.type == BasicType::RECORD) {
      // A record is passed by reference only, to a parameter of its very type.
      if (a->type != param.type || a->record != param.record || a->parenthesized) {
        check_error(c, a->at, "Parameter type mismatch: argument " + std::to_string(i + 1) + " of " + what +
                                  (param.record ? " is a record of type " + param.record->name : " is not a record"));
        ok = false;
      }
      continue;
    }
    // A plain variable, an array element or a record field, not in parentheses, is passed by
    // reference, so its type must equal the parameter's. For example, X! passed to an INTEGER
    // parameter is an error, while (X!) is converted.
    const bool by_reference = (a->kind == ExprKind::FIELD && !a->parenthesized) ||
                              (a->kind == ExprKind::NAME && !a->parenthesized && a->symbol &&
                               (a->symbol->kind == SymbolKind::VARIABLE || a->symbol->kind == SymbolKind::ARRAY));
    if (by_reference && a->type != param.type) {
      check_error(c, a->at, "Parameter type mismatch: argument " + std::to_string(i + 1) + " of " + what + " is " +
                                type_name(param.type) + ", passed by reference");
      ok = false;
      continue;
    }
    if ((a->type == BasicType::STRING) != (param.type == BasicType::STRING)) {
      check_error(c, a->at, "Type mismatch: argument " + std::to_string(i + 1) + " of " + what + " is " +
                                type_name(param.type));
      ok = false;
      continue;
    }
    convert_to(a, param.type);
  }
  return ok;
}

}  // namespace

// Scans top-level statements only: it opens a procedure at each SUB, FUNCTION or DEF FN block
// header, closes it at the matching END, and stamps every statement with the procedure it belongs
// to (-1 for module code). DECLAREs are checked afterwards, once every procedure is known, so a
// DECLARE may precede its definition.
void procedures_find(Checker& c, const std::vector<std::array<BasicType, 26>>& deftypes) {
  std::vector<Statement>& list = c.program.tree.statements;
  int32_t open = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    Statement& s = list[i];
    switch (s.kind) {
      case StatementKind::SUB:
      case StatementKind::FUNCTION:
      case StatementKind::DEF_FN_BLOCK:
        // A header inside an open procedure is reported and taken as part of that procedure's
        // body.
        if (open >= 0) {
          check_error(c, s.at, std::string(procedure_word(c.program.procedures[size_t(open)].kind)) + " " +
                                   c.program.procedures[size_t(open)].definition->name + " lacks its END before this");
          s.procedure = open;
          continue;
        }
        if (s.kind == StatementKind::DEF_FN_BLOCK && !s.symbol) continue;  // reported by the prepass
        procedure_open(c, s, deftypes[i], i);
        open = int32_t(c.program.procedures.size() - 1);
        s.procedure = open;
        continue;
      case StatementKind::END_SUB:
      case StatementKind::END_FUNCTION:
      case StatementKind::END_DEF:
        // A mismatched END is reported and stays in whatever procedure is open, which leaves that
        // procedure open.
        if (open < 0 || !closes(c.program.procedures[size_t(open)].kind, s.kind)) {
          const char* word = s.kind == StatementKind::END_SUB ? "SUB" : s.kind == StatementKind::END_FUNCTION ? "FUNCTION" : "DEF";
          check_error(c, s.at, std::string("END ") + word + " without " + word);
          s.procedure = open;
          continue;
        }
        s.procedure = open;
        c.program.procedures[size_t(open)].last = i;
        open = -1;
        continue;
      default:
        s.procedure = open;
        procedure_mark(s.then_part, open);
        procedure_mark(s.else_part, open);
        continue;
    }
  }
  if (open >= 0) {
    const Procedure& p = c.program.procedures[size_t(open)];
    check_error(c, p.definition->at, std::string(procedure_word(p.kind)) + " without END " +
                                         (p.kind == ProcedureKind::DEF_FN ? "DEF" : procedure_word(p.kind)));
    // The rest of the source is its body.
    c.program.procedures[size_t(open)].last = list.size() - 1;
  }
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].kind == StatementKind::DECLARE) declare_check(c, list[i], deftypes[i]);
}

// Needs procedures_find to have stamped procedure numbers and resolve_jumps to have set the
// targets.
void procedure_jumps_check(Checker& c) {
  jumps_check(c, c.program.tree.statements, handler_named(c.program.tree.statements));
}

// Checks each procedure after the module code, starting from a snapshot of the module scope.
// Constants are reset to the module's for every procedure, so a CONST in one procedure does not
// reach the next. At the end, the module state is restored and the module scope pointers are
// cleared.
void procedures_check(Checker& c, const std::vector<std::array<BasicType, 26>>& deftypes) {
  std::vector<Statement>& list = c.program.tree.statements;
  Scope module_scalars = c.scalars, module_arrays = c.arrays;
  const auto module_declared_scalars = c.declared_scalars, module_declared_arrays = c.declared_arrays;
  const auto module_constants = c.constants;
  ModuleScalars = &module_scalars;
  ModuleArrays = &module_arrays;
  for (size_t k = 0; k < c.program.procedures.size(); ++k) {
    Procedure& p = c.program.procedures[k];
    c.procedure = int32_t(k);
    // Each procedure uses the DEF types in force at its header.
    c.deftypes = deftypes[p.first];
    c.constants = module_constants;
    const std::vector<Symbol*>* outer = c.parameters;
    // A DEF FN body works in the module scope, and its parameters are reached through
    // c.parameters.
    if (p.kind == ProcedureKind::DEF_FN) {
      // The module's own scope, with the parameters in front.
      c.scalars = module_scalars;
      c.arrays = module_arrays;
      c.declared_scalars = module_declared_scalars;
      c.declared_arrays = module_declared_arrays;
      c.parameters = &p.symbol->parameters;
    } else {
      // A SUB or FUNCTION starts from the shared scopes only, and keeps the module's AS types just
      // for those shared names.
      c.scalars = c.shared_scalars;
      c.arrays = c.shared_arrays;
      c.declared_scalars.clear();
      c.declared_arrays.clear();
      for (const auto& [key, symbol] : c.shared_scalars)
        if (auto it = module_declared_scalars.find(key.first); it != module_declared_scalars.end())
          c.declared_scalars[key.first] = it->second;
      for (const auto& [key, symbol] : c.shared_arrays)
        if (auto it = module_declared_arrays.find(key.first); it != module_declared_arrays.end())
          c.declared_arrays[key.first] = it->second;
      for (size_t i = 0; i < p.parameters.size(); ++i) {
        Symbol* q = p.parameters[i];
        (q->kind == SymbolKind::ARRAY ? c.arrays : c.scalars)[{q->name, q->type}] = q;
        // Parameters declared with AS are recorded, so later uses without a suffix take that type.
        if (p.definition->dims[i].as_type != BasicType::NONE)
          (q->kind == SymbolKind::ARRAY ? c.declared_arrays : c.declared_scalars)[q->name] = q->type;
      }
    }
    // The range runs from the header to the END, both included.
    for (size_t i = p.first; i <= p.last; ++i) check_statement(c, list[i]);
    check_blocks_closed(c);
    c.parameters = outer;
    for (size_t i = p.first; i <= p.last; ++i) {
      const Statement& s = list[i];
      if ((s.kind == StatementKind::GOSUB || s.kind == StatementKind::ON_GOSUB) && s.site >= 0)
        p.gosub_sites.push_back(s.site);
      sites_collect(s.then_part, p.gosub_sites);
      sites_collect(s.else_part, p.gosub_sites);
    }
    // The module's variables and arrays may have grown (SHARED of a name it never used).
    if (p.kind == ProcedureKind::DEF_FN) {
      module_scalars = c.scalars;
      module_arrays = c.arrays;
    }
  }
  c.procedure = -1;
  c.scalars = module_scalars;
  c.arrays = module_arrays;
  c.declared_scalars = module_declared_scalars;
  c.declared_arrays = module_declared_arrays;
  c.constants = module_constants;
  ModuleScalars = ModuleArrays = nullptr;
}

// Module code and DEF FN bodies use module storage. In a STATIC procedure, the symbol goes to
// module storage under a Static<number>_ prefix and is marked kept. Otherwise it becomes a local
// with an l_ prefix; for example, Total# in a SUB gives l_TotalDbl.
void symbol_place(Checker& c, Symbol& s) {
  const bool array = s.kind == SymbolKind::ARRAY;
  if (c.procedure < 0 || c.program.procedures[size_t(c.procedure)].kind == ProcedureKind::DEF_FN) {
    (array ? c.program.arrays : c.program.variables).push_back(&s);
    return;
  }
  Procedure& p = c.program.procedures[size_t(c.procedure)];
  if (p.is_static) {
    // Kept between calls: the module's storage, under a name of the procedure's own.
    s.cpp = "Static" + std::to_string(c.procedure) + "_" + s.cpp;
    s.kept = true;
    (array ? c.program.arrays : c.program.variables).push_back(&s);
    return;
  }
  s.cpp = "l_" + s.cpp;
  p.locals.push_back(&s);
}

void check_procedure_statement(Checker& c, Statement& s) {
  const Procedure* here = c.procedure >= 0 ? &c.program.procedures[size_t(c.procedure)] : nullptr;
  // Reports EXIT SUB, EXIT FUNCTION or EXIT DEF when it stands outside a procedure of that kind.
  auto exit_check = [&](ProcedureKind kind, const char* what) {
    if (!here || here->kind != kind) check_error(c, s.at, std::string(what) + " outside a " + procedure_word(kind));
  };
  switch (s.kind) {
    case StatementKind::EXIT_SUB: exit_check(ProcedureKind::SUB, "EXIT SUB"); return;
    case StatementKind::EXIT_FUNCTION: exit_check(ProcedureKind::FUNCTION, "EXIT FUNCTION"); return;
    case StatementKind::EXIT_DEF: exit_check(ProcedureKind::DEF_FN, "EXIT DEF"); return;
    case StatementKind::SHARED: check_shared(c, s); return;
    case StatementKind::STATIC: check_static(c, s); return;
    case StatementKind::CALL: {
      auto it = c.procedure_names.find(s.name);
      if (it == c.procedure_names.end()) {
        check_error(c, s.at, "SUB " + s.name + " is not defined");
        return;
      }
      const Procedure& p = c.program.procedures[size_t(it->second)];
      if (p.kind != ProcedureKind::SUB) {
        check_error(c, s.at, s.name + " is a FUNCTION, not a SUB");
        return;
      }
      // The symbol is set before the arguments are checked, and it is kept even when they fail.
      s.symbol = p.symbol;
      check_call_arguments(c, p, s.args, s.at);
      return;
    }
    case StatementKind::DECLARE:
      // In module code there is nothing to do here, because declare_check already ran in
      // procedures_find.
      if (here) check_error(c, s.at, "DECLARE stands only in the module's code");
      return;
    default:  // SUB, FUNCTION, DEF FN and their ENDs: found by procedures_find
      return;
  }
}

// Returns true when the name was handled as a procedure, even when an error was reported, and
// false to let the caller treat it as an ordinary name. When `target` is set, the name stands
// where a value is assigned, and it binds to the function's result variable.
bool check_procedure_name(Checker& c, ExprPtr& e, bool target) {
  Expr& n = *e;
  auto it = c.procedure_names.find(n.text);
  if (it == c.procedure_names.end()) {
    // FNname = value inside its DEF FN.
    if (!target || c.procedure < 0) return false;
    const Procedure& p = c.program.procedures[size_t(c.procedure)];
    // The assignment must name this DEF FN itself, without arguments and with the same type.
    if (p.kind != ProcedureKind::DEF_FN || n.has_arguments || p.symbol->name != n.text ||
        name_type(c, n.text, n.suffix, false) != p.symbol->type)
      return false;
    n.symbol = p.result;
    n.type = p.result->type;
    return true;
  }
  const Procedure& p = c.program.procedures[size_t(it->second)];
  if (p.kind == ProcedureKind::SUB) {
    check_error(c, n.at, n.text + " is a SUB, not a FUNCTION: CALL it as a statement");
    return true;
  }
  if (n.suffix != 0 && type_of_suffix(n.suffix) != p.symbol->type) {
    check_error(c, n.at, "Type mismatch: FUNCTION " + n.text + " is " + type_name(p.symbol->type));
    return true;
  }
  if (target) {
    if (c.procedure != it->second || n.has_arguments) {
      check_error(c, n.at, "only FUNCTION " + n.text + " itself may assign its value");
      return true;
    }
    n.symbol = p.result;
    n.type = p.result->type;
    return true;
  }
  // When the arguments fail, no symbol or type is set.
  if (!check_call_arguments(c, p, n.args, n.at)) return true;
  n.symbol = p.symbol;
  n.type = p.symbol->type;
  return true;
}
