// Records and fixed-length strings: the TYPE ... END TYPE definitions (their fields, sizes
// and C++ names), what `AS type` gives a symbol, the field names of `v.inner.x` and
// `a(i).x` resolved to FIELD expressions, and the record statements' checks.
#include "basc/checker/checker_internal.h"

#include <cctype>

namespace {

// The C++ form of a BASIC name: capitalised, dots as underscores.
std::string cpp_word(const std::string& name) {
  // Only the first character is capitalised and the rest lowered, with each dot made an
  // underscore: "inner.X" becomes "Inner_x", since the character after a dot is lowered too.
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    out += ch == '.' ? '_' : char(i == 0 ? std::toupper(uint8_t(ch)) : std::tolower(uint8_t(ch)));
  }
  return out;
}

// The bytes a numeric field adds to its record's size: 2 for INTEGER, 4 for LONG and SINGLE, 8 for
// DOUBLE. Any other type gives 0, which is why field_add sizes STRING and record fields apart.
int32_t type_bytes(BasicType t) {
  switch (t) {
    case BasicType::INTEGER: return 2;
    case BasicType::LONG:
    case BasicType::SINGLE: return 4;
    case BasicType::DOUBLE: return 8;
    default: return 0;
  }
}

// Appends one field to the open record and adds its bytes to r.size, with no padding: INTEGER,
// STRING * 10 and DOUBLE give 2 + 10 + 8 = 20. A rejected field is reported and leaves r.fields as
// it was, which records_collect detects by the count.
void field_add(Checker& c, RecordType& r, const DimItem& item) {
  if (record_field_find(r, item.name)) {
    check_error(c, item.at, "Duplicate definition: field " + item.name + " of " + r.name);
    return;
  }
  RecordField f;
  f.name = item.name;
  f.type = item.as_type;
  f.cpp = "f_" + cpp_word(item.name);
  if (item.suffix) {
    check_error(c, item.at, "a field's type is given by AS, not by a suffix: " + item.name);
    return;
  }
  if (item.as_type == BasicType::RECORD) {
    // record_find returns only completed TYPEs, so a field can only hold a record whose END TYPE
    // came earlier.
    f.record = record_find(c, item.type_name);
    if (!f.record || f.record == &r) {
      check_error(c, item.at, "unknown type " + item.type_name);
      return;
    }
    // A nested record counts with its whole size, which is already final because its TYPE is
    // complete.
    r.size += f.record->size;
  } else if (item.as_type == BasicType::STRING) {
    if (item.fixed_length == 0) {
      check_error(c, item.at, "a STRING field needs its length: STRING * n");
      return;
    }
    f.fixed_length = item.fixed_length;
    r.size += item.fixed_length;
  } else {
    r.size += type_bytes(item.as_type);
  }
  r.fields.push_back(std::move(f));
}

// `record.name`, typed.
ExprPtr field_of(Checker& c, ExprPtr base, const std::string& name, SourcePosition at) {
  // A base that is not a record has no fields to look in, so it fails just as an unknown field
  // name does.
  const RecordField* f = base->record ? record_field_find(*base->record, name) : nullptr;
  if (!f) {
    check_error(c, at, "Element not defined: " + name + (base->record ? " is no field of " + base->record->name : ""));
    return nullptr;
  }
  ExprPtr e = expr_new(ExprKind::FIELD, at);
  e->text = name;
  e->type = f->type;
  e->record = f->record;
  e->fixed_length = f->fixed_length;
  // The base becomes the FIELD node's only argument, so a chain nests from the outside in:
  // v.inner.x is FIELD x over FIELD inner over the NAME v.
  e->args.push_back(std::move(base));
  return e;
}

// The fields named in `path` ("INNER.X") after the record `base`; the last one's suffix, if
// any, must agree with its type.
bool fields_resolve(Checker& c, ExprPtr& e, ExprPtr base, const std::string& path, char suffix) {
  SourcePosition at = base->at;
  size_t from = 0;
  // Walks the path one segment at a time, and after the last segment `from` is path.size() + 1,
  // which ends the loop. For "INNER.X" that gives "INNER" (0 to 5), then "X" (6 to 7).
  while (from <= path.size()) {
    size_t dot = path.find('.', from);
    if (dot == std::string::npos) dot = path.size();
    // Checked before each step, so every segment but the last must itself be a record.
    if (base->type != BasicType::RECORD) {
      // The message names the path up to the failed step: for "INNER.X" with INNER no record, from
      // is 6 and the prefix is "INNER".
      check_error(c, at, "Type mismatch: " + path.substr(0, from ? from - 1 : 0) + " is not a record");
      return false;
    }
    base = field_of(c, std::move(base), path.substr(from, dot - from), at);
    if (!base) return false;
    from = dot + 1;
  }
  // The suffix belongs to the whole name, so it is checked only against the last field's type.
  if (suffix && type_of_suffix(suffix) != base->type) {
    check_error(c, at, "Type mismatch: field " + base->text + " is " + type_name(base->type));
    return false;
  }
  e = std::move(base);
  return true;
}

}  // namespace

const RecordField* record_field_find(const RecordType& r, const std::string& name) {
  for (const RecordField& f : r.fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Only complete records are found, so an open or never-closed TYPE is invisible to AS and to field
// types. With two TYPEs of one name, the first complete one wins.
const RecordType* record_find(Checker& c, const std::string& name) {
  for (const RecordType& r : c.program.records)
    if (r.name == name && r.complete) return &r;
  return nullptr;
}

void records_collect(Checker& c) {
  RecordType* open = nullptr;
  bool field_failed = false;  // a field was reported: "no fields" would say it again
  for (Statement& s : c.program.tree.statements) {
    switch (s.kind) {
      case StatementKind::TYPE:
        // A TYPE inside a procedure opens no record, so its fields are ignored and its END TYPE
        // goes unreported below.
        if (s.procedure >= 0) {
          check_error(c, s.at, "TYPE stands only in the module's code, not inside a procedure");
          break;
        }
        if (s.name.empty()) break;
        // A duplicate is reported but still added, so its fields are checked; record_find returns
        // only the first of the two.
        for (const RecordType& r : c.program.records)
          if (r.name == s.name) check_error(c, s.at, "Duplicate definition: TYPE " + s.name);
        // The record stays incomplete until its END TYPE, so its own fields cannot name it.
        open = &c.program.records.emplace_back();
        open->name = s.name;
        open->at = s.at;
        open->cpp = "Type" + cpp_word(s.name);
        break;
      case StatementKind::TYPE_FIELD:
        if (open && !s.dims.empty()) {
          const size_t before = open->fields.size();
          field_add(c, *open, s.dims[0]);
          if (open->fields.size() == before) field_failed = true;
        }
        break;
      case StatementKind::END_TYPE:
        if (!open) {
          // Inside a procedure the TYPE was already reported and opened nothing, so its END TYPE
          // is not reported again.
          if (s.procedure < 0) check_error(c, s.at, "END TYPE without TYPE");
          break;
        }
        if (open->fields.empty() && !field_failed) check_error(c, s.at, "TYPE " + open->name + " has no fields");
        // Reset for each record, so a failed field in one record does not silence the next
        // record's empty-fields check.
        field_failed = false;
        open->complete = true;
        open = nullptr;
        break;
      default:
        break;
    }
  }
  // An unclosed record stays incomplete, so record_find never returns it.
  if (open) check_error(c, open->at, "TYPE without END TYPE");
}

bool symbol_declare_as(Checker& c, Symbol* s, const DimItem& item) {
  if (!s) return false;
  const RecordType* record = nullptr;
  if (item.as_type == BasicType::RECORD) {
    record = record_find(c, item.type_name);
    if (!record) {
      check_error(c, item.at, "unknown type " + item.type_name);
      return false;
    }
  }
  const int32_t fixed = item.as_type == BasicType::STRING ? item.fixed_length : 0;
  // A repeat with the same record or length passes. A symbol with neither takes them once, and one
  // holding either cannot change: DIM s AS STRING * 8 twice is accepted, a later AS STRING * 10 is
  // reported.
  if (s->record != record || s->fixed_length != fixed) {
    if (s->record || s->fixed_length) {
      check_error(c, item.at, "Duplicate definition: " + item.name + " was declared with another type");
      return false;
    }
    s->record = record;
    s->fixed_length = fixed;
  }
  return true;
}

void records_parameters_resolve(Checker& c) {
  for (Procedure& p : c.program.procedures) {
    // DEF FN parameters and procedures without a definition statement are skipped.
    if (!p.definition || p.kind == ProcedureKind::DEF_FN) continue;
    for (size_t i = 0; i < p.parameters.size() && i < p.definition->dims.size(); ++i) {
      const DimItem& d = p.definition->dims[i];
      if (d.as_type == BasicType::STRING && d.fixed_length) {
        check_error(c, d.at, "a parameter cannot be STRING * n: use AS STRING");
        continue;
      }
      // Only record parameters get a record type on their symbol.
      if (d.as_type == BasicType::RECORD) symbol_declare_as(c, p.parameters[i], d);
    }
  }
}

bool record_name_check(Checker& c, ExprPtr& e) {
  Expr& n = *e;
  // Saved now because e is replaced by a new node below, which must keep the parentheses.
  const bool parenthesized = n.parenthesized;  // a copy, when passed to a procedure
  if (n.has_arguments && !n.fields.empty()) {
    // a(i).x: the element of a record array, then its fields.
    const std::string path = n.fields;
    const char suffix = n.suffix;
    n.fields.clear();
    n.suffix = 0;
    if (name_type(c, n.text, 0, true) != BasicType::RECORD) {
      check_error(c, n.at, "Type mismatch: " + n.text + "() is not an array of records");
      return true;
    }
    // Raised around the element's check so record_name_finish accepts a whole record, then
    // restored to the caller's setting.
    const bool allowed = c.records_allowed;
    c.records_allowed = true;
    check_expression(c, e);
    c.records_allowed = allowed;
    // An element that failed its check was already reported, so its fields are not looked at.
    if (e->type != BasicType::RECORD) return true;
    const SourcePosition at = e->at;
    ExprPtr base = std::move(e);
    if (!fields_resolve(c, e, std::move(base), path, suffix)) e = expr_new(ExprKind::NAME, at);  // typeless: reported
    e->parenthesized = parenthesized;
    return true;
  }
  // a(i) without fields is left to the ordinary array or function check.
  if (n.has_arguments) return false;
  const size_t dot = n.text.find('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string head = n.text.substr(0, dot);
  // When the part before the first dot is no record, the whole dotted text is a name of its own.
  if (name_type(c, head, 0, false) != BasicType::RECORD) return false;
  const std::string path = n.text.substr(dot + 1);
  ExprPtr base = expr_new(ExprKind::NAME, n.at);
  base->text = head;
  const bool allowed = c.records_allowed;
  c.records_allowed = true;
  check_expression(c, base);
  c.records_allowed = allowed;
  // The head's error was already reported; the original node is kept, marked typeless.
  if (base->type != BasicType::RECORD) {
    n.type = BasicType::NONE;
    return true;
  }
  const char suffix = n.suffix;
  const SourcePosition at = n.at;
  if (!fields_resolve(c, e, std::move(base), path, suffix)) e = expr_new(ExprKind::NAME, at);  // typeless: reported
  e->parenthesized = parenthesized;
  return true;
}

void record_name_finish(Checker& c, Expr& e) {
  if (e.kind == ExprKind::NAME && e.symbol &&
      (e.symbol->kind == SymbolKind::VARIABLE || e.symbol->kind == SymbolKind::ARRAY)) {
    // Copied for every variable and array name, so fixed-length strings carry their length too.
    e.record = e.symbol->record;
    e.fixed_length = e.symbol->fixed_length;
    if (e.type == BasicType::RECORD && !e.record) {
      check_error(c, e.at, "unknown type of " + e.text);
      e.type = BasicType::NONE;
    }
  }
  // Applies to every kind, FIELD nodes included, so a record-typed field is rejected just as a
  // whole variable is.
  if (e.type == BasicType::RECORD && !c.records_allowed) {
    check_error(c, e.at, "Type mismatch: the record " + e.text + " stands where a value belongs");
    e.type = BasicType::NONE;
  }
}

bool record_expression_check(Checker& c, ExprPtr& e) {
  // The previous value is restored rather than cleared, so nested checks leave an outer setting as
  // they found it.
  const bool allowed = c.records_allowed;
  c.records_allowed = true;
  check_expression(c, e);
  c.records_allowed = allowed;
  return e->type != BasicType::NONE;
}

bool record_target_check(Checker& c, ExprPtr& e) {
  const bool allowed = c.records_allowed;
  c.records_allowed = true;
  const bool ok = check_target(c, e);
  c.records_allowed = allowed;
  return ok;
}

bool record_assignment_check(Checker& c, const Expr& target, const Expr& value) {
  if (target.type != BasicType::RECORD && value.type != BasicType::RECORD) return true;
  // Record types are compared by pointer, so two TYPEs with identical fields still differ. A
  // record on one side and a value on the other fail on the type.
  if (target.type != value.type || target.record != value.record) {
    check_error(c, value.at, "Type mismatch: a record is assigned only from a record of its own type");
    return false;
  }
  return true;
}

bool record_len_check(Checker& c, ExprPtr& e) {
  // Only LEN with exactly one bare name is handled here; false lets the caller check LEN as usual.
  if (e->function != KW_LEN || e->args.size() != 1 || !e->args[0] || e->args[0]->kind != ExprKind::NAME) return false;
  // A failed argument was already reported, and true stops the caller from checking it a second
  // time.
  if (!record_expression_check(c, e->args[0])) return true;
  if (e->args[0]->type != BasicType::RECORD) return false;
  // LEN of a record: its size in a file, known here.
  const int32_t size = e->args[0]->record ? e->args[0]->record->size : 0;
  // The call becomes a LONG literal with every numeric representation filled, so any use of it
  // sees the same value.
  ExprPtr n = expr_new(ExprKind::NUMBER, e->at);
  n->type = BasicType::LONG;
  n->number.integer = uint64_t(size);
  n->number.value = size;
  n->number.single = float(size);
  e = std::move(n);
  return true;
}

void check_field_statement(Checker& c, Statement& s) {
  if (s.kind == StatementKind::FIELD) {
    // Each width in args pairs with the target of the same index.
    check_numeric(c, s.file);
    for (size_t i = 0; i < s.targets.size(); ++i) {
      check_numeric(c, s.args[i]);
      ExprPtr& t = s.targets[i];
      if (!check_target(c, t)) continue;
      // Only a plain string variable qualifies: an array element, a fixed-length string or any
      // other type is reported.
      if (t->type != BasicType::STRING || t->kind != ExprKind::NAME || t->fixed_length > 0)
        check_error(c, t->at, "FIELD takes string variables of no fixed length");
    }
    return;
  }
  // LSET and RSET.
  if (!check_target(c, s.targets[0])) return;
  // A fixed-length string target is accepted here, unlike in FIELD.
  if (s.targets[0]->type != BasicType::STRING) {
    check_error(c, s.targets[0]->at, std::string(s.kind == StatementKind::LSET ? "LSET" : "RSET") +
                                         " sets a string variable");
    return;
  }
  check_string(c, s.args[0]);
}
