// The checker's passes. The first walks the program in source order to learn what may be
// used before it appears: line numbers and labels, DEF FN functions, and the DATA items
// (with, for each labelled statement, the first item at or after it, for RESTORE). The
// second checks every statement in order and resolves the jumps.
#include "basc/checker/checker_internal.h"

namespace {

// Walks the whole tree, THEN and ELSE parts included, before any checking. Its own deftypes copy
// follows DEFTYPE statements in source order, so each DEF FN takes the types in force where it
// stands.
struct Prepass {
  Checker& c;
  std::array<BasicType, 26> deftypes;
  // For each numbered or labelled statement, this holds the count of DATA items seen before it.
  // For example, a label after 3 items maps to 3.
  std::map<const Statement*, int32_t> data_before;

  void label(const Statement& s) {
    if (s.line_number >= 0) {
      auto [it, added] = c.program.line_numbers.emplace(s.line_number, &s);
      if (!added) check_error(c, s.at, "Duplicate label: line " + std::to_string(s.line_number));
    }
    if (!s.label.empty()) {
      auto [it, added] = c.program.labels.emplace(s.label, &s);
      if (!added) check_error(c, s.at, "Duplicate label: " + s.label);
    }
    // This runs before the statement's own DATA items are added, so a labelled DATA statement
    // counts its own items as after the label.
    if (s.line_number >= 0 || !s.label.empty()) data_before[&s] = int32_t(c.program.data.size());
  }

  // One-line and block DEF FN share this code. The key is the name plus the type, so FNA% and FNA$
  // are different functions. A duplicate gets no symbol, and procedures_find then skips its block.
  void function(Statement& s) {
    BasicType type = type_of_suffix(s.suffix);
    if (type == BasicType::NONE) type = deftypes[size_t(s.name[0] - 'A')];
    auto key = std::make_pair(s.name, type);
    if (c.functions.count(key)) {
      check_error(c, s.at, "Duplicate definition: " + s.name);
      return;
    }
    Symbol& f = c.program.symbols.emplace_back();
    f.kind = SymbolKind::FUNCTION;
    f.name = s.name;
    f.type = type;
    f.cpp = cpp_name(SymbolKind::FUNCTION, s.name, type);
    f.at = s.at;
    f.definition = &s;
    for (const DimItem& p : s.dims) {
      BasicType pt = p.as_type != BasicType::NONE ? p.as_type : type_of_suffix(p.suffix);
      if (pt == BasicType::NONE) pt = deftypes[size_t(p.name[0] - 'A')];
      for (const Symbol* q : f.parameters)
        if (q->name == p.name && q->type == pt) check_error(c, p.at, "Duplicate parameter: " + p.name);
      Symbol& param = c.program.symbols.emplace_back();
      param.kind = SymbolKind::PARAMETER;
      param.name = p.name;
      param.type = pt;
      param.cpp = cpp_name(SymbolKind::PARAMETER, p.name, pt);
      param.at = p.at;
      f.parameters.push_back(&param);
    }
    c.functions[key] = &f;
    c.program.functions.push_back(&f);
    s.symbol = &f;
  }

  void walk(std::vector<Statement>& list) {
    for (Statement& s : list) {
      label(s);
      switch (s.kind) {
        case StatementKind::DEFTYPE:
          for (const LetterRange& r : s.letters)
            for (char l = r.first; l <= r.last; ++l) deftypes[size_t(l - 'A')] = s.deftype;
          break;
        case StatementKind::DEF_FN:
        case StatementKind::DEF_FN_BLOCK:
          function(s);
          break;
        case StatementKind::DATA:
          s.data_index = int32_t(c.program.data.size());
          // A DATA statement without items still takes one slot, so its data_index points at an
          // entry of its own.
          if (s.data.empty()) c.program.data.push_back({"", false});
          for (const DataItem& d : s.data) c.program.data.push_back({d.text, d.quoted});
          break;
        default:
          break;
      }
      walk(s.then_part);
      walk(s.else_part);
    }
  }
};

const Statement* jump_target(Checker& c, const LabelRef& ref) {
  if (ref.number >= 0) {
    auto it = c.program.line_numbers.find(ref.number);
    if (it != c.program.line_numbers.end()) return it->second;
    check_error(c, ref.at, "Label not defined: line " + std::to_string(ref.number));
    return nullptr;
  }
  auto it = c.program.labels.find(ref.name);
  if (it != c.program.labels.end()) return it->second;
  check_error(c, ref.at, "Label not defined: " + ref.name);
  return nullptr;
}

void resolve_jumps(Checker& c, Prepass& pre, std::vector<Statement>& list) {
  for (Statement& s : list) {
    for (LabelRef& ref : s.jumps) ref.target = jump_target(c, ref);
    // RESTORE without a target, or with an unresolved one, restarts at item 0. Otherwise it starts
    // at the first item at or after the labelled statement.
    if (s.kind == StatementKind::RESTORE) {
      s.data_index = 0;
      if (!s.jumps.empty() && s.jumps[0].target) s.data_index = pre.data_before[s.jumps[0].target];
    }
    resolve_jumps(c, pre, s.then_part);
    resolve_jumps(c, pre, s.else_part);
  }
}

}  // namespace

// Order matters. The prepass must run before resolve_jumps, because it collects labels and DATA
// positions. procedures_find must stamp every statement before jumps are checked. Module
// statements are checked before procedures_check takes its snapshot of the module scope.
CheckedProgram check_program(ProgramTree tree, Dialect dialect, const std::string& source_name,
                             Diagnostics& diagnostics) {
  CheckedProgram program;
  program.tree = std::move(tree);
  program.dialect = dialect;
  program.source_name = source_name;
  Checker c(program, diagnostics);
  Prepass pre{c, c.deftypes, {}};
  pre.walk(program.tree.statements);
  resolve_jumps(c, pre, program.tree.statements);
  // The DEF types in force at each statement, for the procedures that stand there.
  std::vector<std::array<BasicType, 26>> deftypes;
  deftypes.reserve(program.tree.statements.size());
  // This starts from the checker's initial DEF types, not the prepass's final ones, and follows
  // only top-level DEFTYPE statements.
  std::array<BasicType, 26> now = c.deftypes;
  for (const Statement& s : program.tree.statements) {
    if (s.kind == StatementKind::DEFTYPE)
      for (const LetterRange& r : s.letters)
        for (char l = r.first; l <= r.last; ++l) now[size_t(l - 'A')] = s.deftype;
    deftypes.push_back(now);
  }
  procedures_find(c, deftypes);
  records_collect(c);
  records_parameters_resolve(c);
  procedure_jumps_check(c);
  for (Statement& s : program.tree.statements)
    if (s.procedure < 0) check_statement(c, s);
  check_blocks_closed(c);
  procedures_check(c, deftypes);
  return program;
}
