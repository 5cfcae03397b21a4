// The C++ file: the program's variables, arrays and DATA in namespace basic, its DEF FN
// functions, program_enter (the entry steps) and the statements in one function, and the
// two functions the run-time calls, run_program and program_enter.
#include "basc/emitter/emitter.h"
#include "basc/emitter/emitter_internal.h"

namespace {

// Walks the statement tree, including the nested THEN and ELSE parts, and records every jump's
// target label in e.targets. Each FOR statement with a block id is stored at that index in
// for_statements, and the vector grows with nullptr as needed: a FOR in block 5 with the vector at
// size 2 resizes it to 6.
void collect(Emitter& e, const std::vector<Statement>& list) {
  for (const Statement& s : list) {
    for (const LabelRef& j : s.jumps)
      if (j.target) e.targets.insert(j.target);
    if (s.kind == StatementKind::FOR && s.block >= 0) {
      if (e.for_statements.size() <= size_t(s.block)) e.for_statements.resize(size_t(s.block) + 1, nullptr);
      e.for_statements[size_t(s.block)] = &s;
    }
    collect(e, s.then_part);
    collect(e, s.else_part);
  }
}

// DEF FN parameters are taken by value, joined with ", ". The same text serves the prototype and
// the definition, so the two always agree.
std::string parameter_list(const Symbol& f) {
  std::string list;
  for (const Symbol* p : f.parameters) list += (list.empty() ? "" : ", ") + std::string(cpp_type(p->type)) + " " + p->cpp;
  return list;
}

// Emits a one-line DEF FN as a C++ function. The body expression is emitted before any
// declaration, because emitting it is what decides the ordered-call variables that must be
// declared ahead of the return.
void emit_function(Emitter& e, const Symbol& f) {
  const Statement& s = *f.definition;
  emit_line(e, cpp_comment(s.text), 0);
  emit_line(e, std::string(cpp_type(f.type)) + " " + f.cpp + "(" + parameter_list(f) + ") {", 0);
  // The body's ordered calls are the function's own variables.
  std::vector<std::string> ordered;
  // While the body is emitted, ordered-call declarations go into the function's own list.
  // Afterwards they go back to e.hidden, the module-wide list, so later statements are not
  // captured here.
  e.sequenced_declarations = &ordered;
  const std::string body = emit_value(e, *s.args[0]);
  e.sequenced_declarations = &e.hidden;
  for (const std::string& d : ordered) emit_line(e, d);
  // Numeric functions return the expression directly and need no ownership steps.
  if (f.type != BasicType::STRING) {
    emit_line(e, "return " + body + ";");
    emit_line(e, "}", 0);
    return;
  }
  // A string argument that is a temporary belongs to the function while it runs, so that
  // using the parameter twice never reads a string an operation already consumed.
  for (const Symbol* p : f.parameters)
    if (p->type == BasicType::STRING) emit_line(e, "const bool " + p->cpp + "_owned = string_parameter_take(" + p->cpp + ");");
  // The result is computed between take and give. A parameter is handed back only after the result
  // exists, so the result may still use it.
  emit_line(e, "BasicString* result = " + body + ";");
  for (const Symbol* p : f.parameters)
    if (p->type == BasicType::STRING)
      emit_line(e, "string_parameter_give(" + p->cpp + ", " + p->cpp + "_owned, result);");
  emit_line(e, "return result;");
  emit_line(e, "}", 0);
}

// Storage is made only when the pointer is null. Entering again, for example for an error handler,
// keeps the existing values. Numbers get zeroed, aligned scratch memory.
void emit_variable_creation(Emitter& e, const Symbol& v) {
  if (emit_record_variable_creation(e, v)) return;
  if (v.type == BasicType::STRING) {
    emit_line(e, "if (!" + v.cpp + ") " + v.cpp + " = string_new(0, 0);");
    return;
  }
  const std::string t = cpp_type(v.type);
  emit_line(e, "if (!" + v.cpp + ") {");
  emit_line(e, v.cpp + " = static_cast<" + t + "*>(scratch_alloc_aligned(sizeof(" + t + "), alignof(" + t + ")));", 2);
  emit_line(e, "*" + v.cpp + " = 0;", 2);
  emit_line(e, "}");
}

// The statements of a region, counted with those of one-line IFs in them.
constexpr int32_t REGION_STATEMENTS = 120;

// Counts a statement as 1 plus the weight of everything nested in its THEN and ELSE parts. For
// example, an IF with two THEN statements and one ELSE statement weighs 4.
int32_t statement_weight(const Statement& s) {
  int32_t n = 1;
  for (const Statement& t : s.then_part) n += statement_weight(t);
  for (const Statement& t : s.else_part) n += statement_weight(t);
  return n;
}

// Per region, the labels a jump from elsewhere enters it at, numbered from 1.
using Entries = std::vector<std::map<std::string, int32_t, std::less<>>>;

// The number of `label` as the dispatcher knows it: its region in the high half, its entry in
// the low half.
int32_t entry_of(Entries& entries, const LabelRegions& regions, std::string_view label) {
  // Returns 0 for a label that belongs to no region. Otherwise a label gets the next number of its
  // region the first time it is seen and keeps it after that. The numbers start at 1 because entry
  // 0 means the region's start. The third label of region 2 is (2 << 16) | 3 = 131075.
  auto r = regions.find(label);
  if (r == regions.end()) return 0;
  auto& here = entries[size_t(r->second)];
  auto it = here.find(label);
  if (it == here.end()) it = here.emplace(std::string(label), int32_t(here.size()) + 1).first;
  return (r->second << 16) | it->second;
}

// Visits each jump placeholder of a region's text: f(label, where the placeholder starts,
// just past its end).
template <class F>
void jumps_visit(const std::string& text, size_t from, size_t to, F f) {
  // Scans only [from, to). The label handed to f is the text between the open and close markers,
  // and the scan resumes just past the close marker.
  size_t at = from;
  for (;;) {
    const size_t open = text.find(JUMP_OPEN, at);
    if (open == std::string::npos || open >= to) return;
    const size_t close = text.find(JUMP_CLOSE, open);
    if (close == std::string::npos || close >= to) return;  // cannot be: jumps are whole
    f(std::string_view(text).substr(open + 1, close - open - 1), open, close + 1);
    at = close + 1;
  }
}

// The labels each region is entered at by jumps from other regions.
void entries_find(const std::string& text, const std::vector<size_t>& starts,
                  const LabelRegions& regions, Entries& entries) {
  // Region r is the text from starts[r] up to starts[r + 1], so the final sentinel in starts
  // closes the last region. Only jumps into a different region register an entry; jumps inside a
  // region stay plain gotos.
  for (size_t r = 0; r + 1 < starts.size(); ++r)
    jumps_visit(text, starts[r], starts[r + 1], [&](std::string_view label, size_t, size_t) {
      auto where = regions.find(label);
      if (where != regions.end() && where->second != int32_t(r)) entry_of(entries, regions, label);
    });
}

// A region's text into `out`, each jump placeholder made a goto (within the region) or a
// return of the target's number to the dispatcher (to another region).
void jumps_resolved(std::string& out, const std::string& text, size_t from, size_t to, int32_t region,
                    const LabelRegions& regions, Entries& entries) {
  // Copies the text between placeholders unchanged and replaces each placeholder: a plain goto
  // when the target is in this region, or a return of the target's entry number to the dispatcher
  // otherwise.
  size_t at = from;
  jumps_visit(text, from, to, [&](std::string_view label, size_t open, size_t past) {
    out.append(text, at, open - at);
    auto r = regions.find(label);
    if (r != regions.end() && r->second == region) {
      out += "goto ";
      out += label;
      out += ';';
    } else {
      out += "return ";
      out += Digits(entry_of(entries, regions, label)).view;
      out += ';';
    }
    at = past;
  });
  // Copies the tail after the last placeholder up to the region's end.
  out.append(text, at, to - at);
}

}  // namespace

// Every non-numeric type, string included, maps to ARRAY_STRING.
const char* cpp_array_kind(BasicType t) {
  switch (t) {
    case BasicType::INTEGER: return "ARRAY_INTEGER";
    case BasicType::LONG: return "ARRAY_LONG";
    case BasicType::SINGLE: return "ARRAY_SINGLE";
    case BasicType::DOUBLE: return "ARRAY_DOUBLE";
    default: return "ARRAY_STRING";
  }
}

std::string emit_program(const CheckedProgram& program) {
  Emitter e(program);
  // Gives each block a part counter that starts at 0.
  e.block_parts.assign(program.blocks.size(), 0);
  collect(e, program.tree.statements);

  // The statements first, region by region: they decide which of the program's own
  // variables (loop limits, choices, ordered calls) the regions share.
  Emitter body(program);
  // Reserves about 512 bytes per statement to avoid repeated growth of the output text.
  body.out.reserve(program.tree.statements.size() * 512);
  body.targets = e.targets;
  body.block_parts = e.block_parts;
  body.for_statements = e.for_statements;
  std::vector<size_t> region_starts{0};
  int32_t in_region = 0;
  // The start label is emitted before any statement, so it always falls in region 0.
  if (program.runs_again) emit_label(body, PROGRAM_START_LABEL);
  for (const Statement& s : program.tree.statements) {
    if (s.procedure >= 0) continue;  // emitted with its procedure
    const int32_t weight = statement_weight(s);
    // A new region starts when adding this statement would pass REGION_STATEMENTS and the current
    // region already has statements. A statement heavier than the limit therefore still gets a
    // region of its own rather than leaving one empty. With 118 counted, a statement weighing 5
    // starts region 1 at the current byte offset of body.out.
    if (in_region > 0 && in_region + weight > REGION_STATEMENTS) {
      ++body.region;
      region_starts.push_back(body.out.size());
      in_region = 0;
    }
    emit_statement(body, s);
    in_region += weight;
  }
  // Pushes the closing sentinel, so region r always spans region_starts[r] to region_starts[r +
  // 1].
  region_starts.push_back(body.out.size());
  const int32_t regions = body.region + 1;
  // The procedures, whose statements are sites numbered on from the module's.
  Emitter procedures(program);
  procedures.targets = e.targets;
  procedures.block_parts = e.block_parts;
  procedures.for_statements = e.for_statements;
  procedures.statement_count = body.statement_count;
  procedures.site_lines = std::move(body.site_lines);
  procedures.handler_labels = std::move(body.handler_labels);
  emit_procedures(procedures);
  // Every GOSUB's return point can be entered from the dispatcher.
  Entries entries(static_cast<size_t>(regions));
  std::vector<int32_t> gosub_returns;
  for (int32_t k = 0; k < program.gosub_sites; ++k)
    gosub_returns.push_back(entry_of(entries, body.label_regions, std::string("gosub_return_") + std::to_string(k)));
  // With an error handler: each ON ERROR's target and each site's two points are entries.
  SiteTables sites;
  if (program.has_sites()) {
    for (const std::string& label : procedures.handler_labels)
      sites.handlers.push_back(entry_of(entries, body.label_regions, label));
    for (const std::string& label : body.resume_labels)
      sites.resumes.push_back(entry_of(entries, body.label_regions, label));
    sites.module_sites = body.statement_count;
    sites.lines = procedures.site_lines;
    sites.lines.resize(size_t(procedures.statement_count) + 1, 0);
    // Both site tables hold one slot per site from 0 to the last procedure site. Slot 0 holds 0.
    // Module sites map to their retry_k and next_k labels. Procedure sites get the fixed answer
    // values instead, and their lines are padded with 0 by the resize above.
    for (int32_t k = 0; k <= procedures.statement_count; ++k) {
      const std::string n = std::to_string(k);
      if (k > body.statement_count) {  // a procedure's: the handler's run answers it
        sites.retries.push_back(RESUME_RETRY_ANSWER);
        sites.nexts.push_back(RESUME_NEXT_ANSWER);
        continue;
      }
      sites.retries.push_back(k == 0 ? 0 : entry_of(entries, body.label_regions, "retry_" + n));
      sites.nexts.push_back(k == 0 ? 0 : entry_of(entries, body.label_regions, "next_" + n));
    }
  }
  // A trap's handler runs as a GOSUB whose return point (after the program's own)
  // ends the run of the trap handler routine, which the dispatcher called.
  std::vector<int32_t> trap_targets;
  // The -1 goes in at index gosub_sites, the number trap_run pushes. A handler's RETURN therefore
  // gives -1, which ends program_run.
  if (program.timer_trap) {
    gosub_returns.push_back(-1);
    for (const std::string& label : body.trap_labels) trap_targets.push_back(entry_of(entries, body.label_regions, label));
  }
  // Runs after the explicit registrations, so cross-region jump targets take the entry numbers
  // still free after those.
  entries_find(body.out, region_starts, body.label_regions, entries);

  // Each SELECT CASE on a string gets a global holding its value, named by block id.
  std::vector<int32_t> string_selects;
  for (size_t id = 0; id < program.blocks.size(); ++id)
    if (program.blocks[id].kind == BlockKind::SELECT && program.blocks[id].type == BasicType::STRING)
      string_selects.push_back(int32_t(id));

  emit_line(e, "// " + program.source_name + ", compiled by basc from BASIC. Each block below is one BASIC", 0);
  emit_line(e, "// statement, its text in the comment above it.", 0);
  emit_line(e, "#include \"runtime/compiled/compiled.h\"", 0);
  emit_line(e, "", 0);
  emit_line(e, "// Labels and loop variables are emitted for every statement form alike, and a BASIC", 0);
  emit_line(e, "// program may well compare a variable with itself.", 0);
  emit_line(e, "#pragma GCC diagnostic ignored \"-Wunused-label\"", 0);
  emit_line(e, "#pragma GCC diagnostic ignored \"-Wunused-variable\"", 0);
  emit_line(e, "#pragma GCC diagnostic ignored \"-Wunused-but-set-variable\"", 0);
  emit_line(e, "#pragma GCC diagnostic ignored \"-Wunused-parameter\"", 0);
  emit_line(e, "#pragma GCC diagnostic ignored \"-Wtautological-compare\"", 0);
  emit_line(e, "", 0);
  emit_line(e, "namespace basic {", 0);
  emit_line(e, "", 0);
  emit_record_types(e);
  // Each variable starts as nullptr; program_enter creates its storage.
  if (!program.variables.empty()) {
    emit_line(e, "// Variables, created by program_enter.", 0);
    for (const Symbol* v : program.variables)
      emit_line(e, symbol_storage_type(*v) + (v->type == BasicType::STRING ? " " : "* ") + v->cpp + " = nullptr;", 0);
    emit_line(e, "", 0);
  }
  if (!program.arrays.empty()) {
    emit_line(e, "// Arrays, dimensioned by DIM or by their first use.", 0);
    for (const Symbol* a : program.arrays) emit_line(e, "BasicArray " + a->cpp + "{" + array_kind_of(*a) + "};", 0);
    emit_line(e, "", 0);
  }
  if (!string_selects.empty()) {
    emit_line(e, "// The values of SELECT CASE on strings.", 0);
    for (int32_t id : string_selects) emit_line(e, "BasicString* select_" + std::to_string(id) + "_text = nullptr;", 0);
    emit_line(e, "", 0);
  }
  if (!program.data.empty()) {
    emit_line(e, "// The DATA items in program order.", 0);
    emit_line(e, "const DataItem ProgramData[] = {", 0);
    // Each DATA item is stored as its text, its length, and 1 when it was quoted.
    for (const DataEntry& d : program.data)
      emit_line(e, "{" + cpp_string(d.text) + ", " + std::to_string(d.text.size()) + ", " + (d.quoted ? "1" : "0") + "},");
    emit_line(e, "};", 0);
    emit_line(e, "", 0);
  }
  if (!program.functions.empty()) {
    emit_line(e, "// DEF FN functions.", 0);
    for (const Symbol* f : program.functions)
      emit_line(e, std::string(cpp_type(f->type)) + " " + f->cpp + "(" + parameter_list(*f) + ");", 0);
    emit_line(e, "", 0);
  }
  emit_procedure_prototypes(e);
  emit_error_prototypes(e);
  // The prototype is needed because procedure bodies are written before program_clear is defined.
  if (program.uses_clear && !program.procedures.empty()) emit_line(e, "void program_clear();", 0);
  // Only DEF FNs outside procedures are emitted here. The multi-line ones come with the
  // procedures' text.
  for (const Symbol* f : program.functions)
    if (f->procedure < 0) emit_function(e, *f);
  e.out += procedures.out;

  if (program.uses_clear) {
    emit_line(e, "// CLEAR: every variable back to 0 or \"\", every array undimensioned.", 0);
    emit_line(e, "void program_clear() {", 0);
    for (const Symbol* v : program.variables)
      if (!emit_record_clear(e, *v))
        emit_line(e, v->type == BasicType::STRING ? "string_assign(" + v->cpp + ", program_literal(\"\"));"
                                                : "*" + v->cpp + " = 0;");
    for (const Symbol* a : program.arrays) emit_line(e, "array_erase(" + a->cpp + ");");
    emit_line(e, "program_clear_state();");
    emit_line(e, "}", 0);
    emit_line(e, "", 0);
  }
  if (program.timer_trap) {
    emit_line(e, "// The trap handler routine (defined after the dispatcher).", 0);
    emit_line(e, "void trap_run(int32_t handler);", 0);
    emit_line(e, "", 0);
  }
  emit_line(e, "// The entry steps: the temporary-string mark, the variables (entering again keeps them),", 0);
  emit_line(e, "// an error handler's entry, and a CHAIN's hand-over.", 0);
  emit_line(e, "void program_enter() {", 0);
  emit_line(e, "TempMark = string_temporary_mark();");
  // Variables are created first, so the later entry steps and the handler branch see them in
  // place.
  for (const Symbol* v : program.variables) emit_variable_creation(e, *v);
  for (int32_t id : string_selects)
    emit_line(e, "if (!select_" + std::to_string(id) + "_text) select_" + std::to_string(id) + "_text = string_new(0, 0);");
  if (program.dialect == Dialect::GW) {
    emit_line(e, "number_dialect_set(NUMBER_DIALECT_GW);");
    emit_line(e, "FileOldDialect = 1;  // the old dialect's files end in Ctrl+Z");
  }
  if (!program.data.empty()) emit_line(e, "data_table_set(ProgramData, " + std::to_string(program.data.size()) + ");");
  if (program.option_base != 0) emit_line(e, "array_base_set(" + std::to_string(program.option_base) + ");");
  if (program.timer_trap) emit_line(e, "TrapHandlerRun = trap_run;");
  // With an ON ERROR handler, program_enter returns before chain_receive once the handler has
  // begun. Without one, the process exits with code 99.
  emit_line(e, "if (HandlerEntry) {");
  if (program.error_handler) {
    emit_line(e, "error_handler_begin();  // the statement being serviced goes to the handler", 2);
    emit_line(e, "return;", 2);
  } else {
    emit_line(e, "HandlerEntry = 0;", 2);
    emit_line(e, "platform_exit(99);  // the program has no ON ERROR handler", 2);
  }
  emit_line(e, "}");
  emit_line(e, "chain_receive();");
  emit_common_take(e);
  emit_line(e, "}", 0);
  emit_line(e, "", 0);

  // GosubReturns always ends with a 0, so the array is never empty even with no GOSUB.
  if (!body.hidden.empty() || program.gosub_sites > 0 || body.returns_to_dispatch || program.has_sites() ||
      program.timer_trap) {
    emit_line(e, "// What the statements keep between them: loop limits, choices, ordered calls, GOSUB.", 0);
    for (const std::string& h : body.hidden) emit_line(e, "static " + h, 0);
    emit_line(e, "static int32_t gosub_site = 0;", 0);
    std::string table;
    for (int32_t id : gosub_returns) table += std::to_string(id) + ", ";
    emit_line(e, "static const int32_t GosubReturns[] = {" + table + "0};", 0);
    emit_line(e, "", 0);
  }
  if (program.has_sites()) emit_error_tables(e, sites);
  // Where the program's text ends: a handler still running there never resumed.
  const std::string text_end =
      program.error_handler && !program.tree.statements.empty()
          ? "error_no_resume_check(" + std::to_string(program.tree.statements.back().at.line) + "); end_statement();"
          : "end_statement();";
  // Each region is one C++ function. The switch jumps to the labelled entry; entry 0, or any
  // unknown number, falls through to the region's first statement.
  for (int32_t r = 0; r < regions; ++r) {
    emit_line(e, "// The statements, region " + std::to_string(r) + ": entered at its start (0) or at one of its labels.", 0);
    emit_line(e, "int32_t region_" + std::to_string(r) + "(int32_t entry) {", 0);
    const auto& here = entries[size_t(r)];
    if (here.empty()) {
      emit_line(e, "static_cast<void>(entry);");
    } else {
      emit_line(e, "switch (entry) {");
      for (const auto& [label, index] : here) emit_line(e, "case " + std::to_string(index) + ": goto " + label + ";", 2);
      emit_line(e, "default: break;", 2);
      emit_line(e, "}");
    }
    // Reserves room once, when the first region is written, for all of the regions' text.
    if (r == 0) e.out.reserve(e.out.size() + body.out.size() + 4096 + size_t(regions) * 256);
    jumps_resolved(e.out, body.out, region_starts[size_t(r)], region_starts[size_t(r) + 1], r, body.label_regions,
                   entries);
    // A region that runs off its end returns the next region's entry 0. Region 1 ends with return
    // 131072, which is 2 << 16.
    if (r + 1 < regions) {
      emit_line(e, "return " + std::to_string((r + 1) << 16) + ";  // on into region " + std::to_string(r + 1));
    } else {
      emit_line(e, "// The end of the program's text is its END.");
      emit_line(e, text_end);
    }
    emit_line(e, "}", 0);
    emit_line(e, "", 0);
  }
  emit_line(e, "// The dispatcher: each region returns the region and label where the program goes on.", 0);
  // A handler run from a procedure's statement ends with what the statement does next.
  const bool nested_runs = program.has_sites() && !program.procedures.empty();
  // With sites and procedures, program_run returns the negative target to its caller, which lets a
  // nested run report how it ended.
  emit_line(e, nested_runs ? "int32_t program_run(int32_t target) {" : "void program_run(int32_t target) {", 0);
  emit_line(e, "for (;;) {");
  if (nested_runs)
    emit_line(e, "if (target < 0) return target;  // the end of a trap's handler, or of a handler's nested run", 2);
  else if (program.timer_trap)
    emit_line(e, "if (target < 0) return;  // the RETURN of a trap's handler", 2);
  // The high half of the target selects the region and the low 16 bits the entry. A region number
  // with no case runs the end of the text.
  emit_line(e, "switch (target >> 16) {", 2);
  for (int32_t r = 0; r < regions; ++r)
    emit_line(e, "case " + std::to_string(r) + ": target = region_" + std::to_string(r) + "(target & 0xFFFF); break;", 3);
  emit_line(e, "default: " + text_end, 3);
  emit_line(e, "}", 2);
  emit_line(e, "}");
  emit_line(e, "}", 0);
  emit_line(e, "", 0);
  if (program.timer_trap) {
    std::string table;
    for (int32_t id : trap_targets) table += std::to_string(id) + ", ";
    emit_line(e, "// The traps' handlers, by the number each ON TIMER or ON KEY gives them (from 1), each run", 0);
    emit_line(e, "// as a GOSUB from the statement the dispatcher delivered the trap at.", 0);
    // A leading 0 lets the trap numbers, which start at 1, index the table directly.
    emit_line(e, "static const int32_t TrapTargets[] = {0, " + table + "0};", 0);
    emit_line(e, "void trap_run(int32_t handler) {", 0);
    // The push uses site number gosub_sites, whose GosubReturns slot is -1. The handler's RETURN
    // therefore makes this nested program_run return. The handler runs only when the push
    // succeeds.
    emit_line(e, "if (gosub_push(" + std::to_string(program.gosub_sites) + ")) program_run(TrapTargets[handler]);");
    emit_line(e, "}", 0);
    emit_line(e, "", 0);
  }
  emit_line(e, "}  // namespace basic", 0);
  emit_line(e, "", 0);
  // Gives the runtime an unqualified program_enter that forwards into namespace basic.
  emit_line(e, "void program_enter() { basic::program_enter(); }", 0);
  emit_line(e, "", 0);
  emit_line(e, "void run_program(int32_t) {", 0);
  emit_line(e, "program_prepare();");
  emit_line(e, "basic::program_enter();");
  // When HandlerJump is set after entering, the call returns without starting the statements.
  if (program.error_handler) emit_line(e, "if (HandlerJump) return;  // entered for the handler: back to the statement");
  // Target 0 is region 0 at entry 0, the start of the program's text.
  emit_line(e, "basic::program_run(0);");
  emit_line(e, "}", 0);
  return std::move(e.out);
}
