// Records and fixed-length strings in C++. A TYPE becomes a C++ struct with the members in
// their order and C++'s alignment (so a field is an ordinary lvalue that may be passed by
// address), with two functions that write it to and read it from the bytes a file holds
// (the fields one after the other, without gaps, numbers little-endian). A record variable
// is a pointer to its struct, as a number's is to its value; an array of records is a
// BasicArray of bytes with the struct's size per element. A fixed-length string's
// characters live in the record, in the array, or in storage of its own; its place is a
// fixed-length descriptor over them (a temporary one for a field or an element).
#include "basc/emitter/emitter_internal.h"

namespace {

// Nested records become their own struct, and STRING fields become bytes. emit_record_types
// appends the "[n]" from fixed_length, so a STRING * 10 field named NAME is declared as a uint8_t
// array of 10.
std::string member_type(const RecordField& f) {
  if (f.record) return f.record->cpp;
  if (f.type == BasicType::STRING) return "uint8_t";
  return cpp_type(f.type);
}

// The subscripts of an element, as array_at takes them.
std::string element(Emitter& e, const Expr& x, const std::string& type) {
  // Each subscript is emitted with a leading ", ". Up to three subscripts go to array_at as
  // separate arguments. With more, array_at_n takes them as a braced list, and substr(2) drops the
  // first ", ". For example, four subscripts 1, 2, 3, 4 give array_at_n<T>(A, {1, 2, 3, 4}).
  std::string indices;
  for (const ExprPtr& i : x.args) indices += ", " + emit_argument(e, *i);
  if (x.args.size() <= 3) return "array_at<" + type + ">(" + x.symbol->cpp + indices + ")";
  return "array_at_n<" + type + ">(" + x.symbol->cpp + ", {" + indices.substr(2) + "})";
}

// This type names one element of a fixed-length string array. record_place_special reads its
// characters through ".chars".
std::string fixed_chars(int32_t n) { return "FixedChars<" + std::to_string(n) + ">"; }

// The field is looked up by x.text in the record type of the base expression. When the base has no
// record type, or the name is not found, a shared default RecordField is returned, so callers
// always get a reference.
const RecordField& field_of(const Expr& x) {
  static const RecordField none{};
  const Expr& base = *x.args[0];
  const RecordField* f = base.record ? record_field_find(*base.record, x.text) : nullptr;
  return f ? *f : none;
}

}  // namespace

// A RECORD symbol without an attached record type falls through to cpp_type like any other symbol.
std::string symbol_storage_type(const Symbol& s) {
  if (s.type == BasicType::RECORD && s.record) return s.record->cpp;
  return cpp_type(s.type);
}

// Records and fixed-length strings are byte arrays whose element size is added to ARRAY_BYTES; for
// example, a STRING * 12 array gives "ARRAY_BYTES + 12". The record test comes first, so a record
// array never takes the fixed-length branch.
std::string array_kind_of(const Symbol& a) {
  if (a.type == BasicType::RECORD && a.record) return "ARRAY_BYTES + int32_t(sizeof(" + a.record->cpp + "))";
  if (a.fixed_length > 0) return "ARRAY_BYTES + " + std::to_string(a.fixed_length);
  return cpp_array_kind(a.type);
}

// This works recursively: a field chain walks down to its base and appends ".member" at each
// level. An array element becomes an array_at reference, and a plain variable dereferences its
// pointer in parentheses so the member access applies to the struct. The non-FIELD cases read
// x.symbol without checking it.
std::string record_place(Emitter& e, const Expr& x) {
  if (x.kind == ExprKind::FIELD) return record_place(e, *x.args[0]) + "." + field_of(x).cpp;
  if (x.symbol->kind == SymbolKind::ARRAY) return element(e, x, x.record->cpp);
  return "(*" + x.symbol->cpp + ")";
}

// When the place needs record-aware handling, this returns true and fills out; otherwise it
// returns false and leaves out untouched. A string field gets a temporary descriptor over the
// member's bytes, with 1 as the last argument, whereas emit_record_local passes 0 for a variable's
// own descriptor.
bool record_place_special(Emitter& e, const Expr& x, std::string& out) {
  if (x.kind == ExprKind::FIELD) {
    const std::string member = record_place(e, *x.args[0]) + "." + field_of(x).cpp;
    out = x.type == BasicType::STRING
              ? "string_fixed_at(" + member + ", " + std::to_string(x.fixed_length) + ", 1)"
              : member;
    return true;
  }
  // Only array names go further; scalar record and fixed-length variables already hold a pointer
  // or a descriptor.
  if (x.kind != ExprKind::NAME || !x.symbol || x.symbol->kind != SymbolKind::ARRAY) return false;
  if (x.type == BasicType::RECORD) {
    out = record_place(e, x);
    return true;
  }
  if (x.fixed_length > 0) {
    out = "string_fixed_at(" + element(e, x, fixed_chars(x.fixed_length)) + ".chars, " +
          std::to_string(x.fixed_length) + ", 1)";
    return true;
  }
  return false;
}

void emit_record_types(Emitter& e) {
  if (e.program.records.empty()) return;
  emit_line(e, "// Records (TYPE): in memory C++ structs; in a file their fields one after the other.", 0);
  for (const RecordType& r : e.program.records) {
    if (!r.complete) continue;
    // r.size is the record's length in a file. This can differ from sizeof the struct, which
    // includes C++ alignment padding.
    emit_line(e, "struct " + r.cpp + " {  // TYPE " + r.name + ", " + std::to_string(r.size) + " bytes in a file", 0);
    for (const RecordField& f : r.fields)
      emit_line(e, member_type(f) + " " + f.cpp + (f.fixed_length ? "[" + std::to_string(f.fixed_length) + "]" : "") +
                       ";");
    emit_line(e, "};", 0);
    emit_line(e, "inline void record_pack(const " + r.cpp + "& r, uint8_t* out) {", 0);
    // Fields are written in declaration order with no gaps. A nested record advances by its file
    // size rather than its sizeof, so padding never reaches the bytes. A plain field advances by
    // sizeof the member, which for a STRING * 8 is all 8 bytes.
    for (const RecordField& f : r.fields) {
      if (f.record) {
        emit_line(e, "record_pack(r." + f.cpp + ", out);");
        emit_line(e, "out += " + std::to_string(f.record->size) + ";");
      } else {
        emit_line(e, "record_bytes_out(out, &r." + f.cpp + ", sizeof r." + f.cpp + ");");
        emit_line(e, "out += sizeof r." + f.cpp + ";");
      }
    }
    emit_line(e, "}", 0);
    // This mirrors record_pack field for field, with the same order and the same advances, so
    // packed bytes unpack to the same values.
    emit_line(e, "inline void record_unpack(" + r.cpp + "& r, const uint8_t* in) {", 0);
    for (const RecordField& f : r.fields) {
      if (f.record) {
        emit_line(e, "record_unpack(r." + f.cpp + ", in);");
        emit_line(e, "in += " + std::to_string(f.record->size) + ";");
      } else {
        emit_line(e, "record_bytes_in(&r." + f.cpp + ", in, sizeof r." + f.cpp + ");");
        emit_line(e, "in += sizeof r." + f.cpp + ";");
      }
    }
    emit_line(e, "}", 0);
  }
  emit_line(e, "", 0);
}

// Storage is made only when the pointer or descriptor is still null. A record is placement-new'd
// into aligned scratch storage and value-initialised, so its fields start at zero. A fixed-length
// string gets a descriptor from program_fixed_new. For any other symbol this returns false so the
// caller can handle it.
bool emit_record_variable_creation(Emitter& e, const Symbol& v) {
  if (v.type == BasicType::RECORD && v.record) {
    const std::string t = v.record->cpp;
    emit_line(e, "if (!" + v.cpp + ") " + v.cpp + " = new (scratch_alloc_aligned(sizeof(" + t + "), alignof(" + t +
                     "))) " + t + "{};");
    return true;
  }
  if (v.fixed_length > 0) {
    emit_line(e, "if (!" + v.cpp + ") " + v.cpp + " = program_fixed_new(" + std::to_string(v.fixed_length) + ");");
    return true;
  }
  return false;
}

// The variable is reset in place: its pointer or descriptor is kept, and only the contents return
// to zero or blank.
bool emit_record_clear(Emitter& e, const Symbol& v) {
  if (v.type == BasicType::RECORD && v.record) {
    emit_line(e, "*" + v.cpp + " = " + v.record->cpp + "{};");
    return true;
  }
  if (v.fixed_length > 0) {
    emit_line(e, "program_fixed_clear(" + v.cpp + ");");
    return true;
  }
  return false;
}

// The value or character buffer lives on the C++ stack under a suffixed name. A pointer or
// descriptor takes the symbol's own name, so code that uses the variable is the same as for a
// global one.
bool emit_record_local(Emitter& e, const Symbol& v) {
  if (v.kind == SymbolKind::ARRAY) return false;
  if (v.type == BasicType::RECORD && v.record) {
    emit_line(e, v.record->cpp + " " + v.cpp + "_value{};");
    emit_line(e, v.record->cpp + "* " + v.cpp + " = &" + v.cpp + "_value;");
    return true;
  }
  if (v.fixed_length > 0) {
    emit_line(e, "uint8_t " + v.cpp + "_chars[" + std::to_string(v.fixed_length) + "] = {};");
    emit_line(e, "BasicString* " + v.cpp + " = string_fixed_at(" + v.cpp + "_chars, " +
                     std::to_string(v.fixed_length) + ", 0);");
    return true;
  }
  return false;
}

// The source is copied into a temporary first, and the target is assigned only if no error is
// pending. If evaluating the source place raises an error, for example through a subscript, the
// target keeps its old contents.
void emit_record_assignment(Emitter& e, const Statement& s) {
  const Expr& target = *s.targets[0];
  const Expr& value = *s.args[0];
  emit_line(e, "{");
  emit_line(e, "const " + value.record->cpp + " value = " + record_place(e, value) + ";", 2);
  emit_line(e, "if (!error_pending()) " + record_place(e, target) + " = value;", 2);
  emit_line(e, "}");
}

// GET reads into a byte buffer of the record's file size and unpacks only when no error is
// pending, so a failed read leaves the record unchanged. PUT packs first and then writes. A
// fixed-length string target passes its descriptor directly. Any other target returns false.
bool emit_record_get_put(Emitter& e, const Statement& s, const std::string& position) {
  const bool get = s.kind == StatementKind::GET;
  if (s.targets.empty()) {
    // The record buffer that FIELD describes.
    emit_line(e, std::string(get ? "program_file_get_buffer(" : "program_file_put_buffer(") +
                     emit_argument(e, *s.file) + ", " + position + ");");
    return true;
  }
  const Expr& target = *s.targets[0];
  if (target.type == BasicType::RECORD && target.record) {
    const std::string size = std::to_string(target.record->size);
    emit_line(e, "{");
    // The file number is evaluated once, before the buffer is read or written.
    emit_line(e, "const int32_t file = " + emit_argument(e, *s.file) + ";", 2);
    emit_line(e, "uint8_t bytes[" + size + "];", 2);
    if (get) {
      emit_line(e, "program_file_get(file, " + position + ", bytes, " + size + ");", 2);
      emit_line(e, "if (!error_pending()) record_unpack(" + record_place(e, target) + ", bytes);", 2);
    } else {
      emit_line(e, "record_pack(" + record_place(e, target) + ", bytes);", 2);
      emit_line(e, "program_file_put(file, " + position + ", bytes, " + size + ");", 2);
    }
    emit_line(e, "}");
    return true;
  }
  if (target.type == BasicType::STRING && target.fixed_length > 0) {
    emit_line(e, "{");
    emit_line(e, "const int32_t file = " + emit_argument(e, *s.file) + ";", 2);
    emit_line(e, std::string(get ? "program_file_get_fixed" : "program_file_put_fixed") + "(file, " + position +
                     ", " + emit_place(e, target) + ");",
              2);
    emit_line(e, "}");
    return true;
  }
  return false;
}

void emit_field_statement(Emitter& e, const Statement& s) {
  if (s.kind != StatementKind::FIELD) {
    // LSET and RSET each emit one call on the target place and its value.
    emit_line(e, std::string(s.kind == StatementKind::LSET ? "program_lset(" : "program_rset(") +
                     emit_place(e, *s.targets[0]) + ", " + emit_value(e, *s.args[0]) + ");");
    return;
  }
  // Widths and variables are paired by index. For example, FIELD #1, 10 AS A$, 20 AS B$ gives
  // widths {10, 20}, two variables, and a count of 2. This reads one entry of s.args for each
  // target.
  std::string widths, variables;
  for (size_t i = 0; i < s.targets.size(); ++i) {
    widths += (i ? ", " : "") + emit_argument(e, *s.args[i]);
    variables += (i ? ", " : "") + emit_place(e, *s.targets[i]);
  }
  const std::string count = std::to_string(s.targets.size());
  emit_line(e, "{");
  emit_line(e, "const int32_t file = " + emit_argument(e, *s.file) + ";", 2);
  emit_line(e, "const int32_t widths[] = {" + widths + "};", 2);
  emit_line(e, "BasicString* const variables[] = {" + variables + "};", 2);
  emit_line(e, "program_field(file, " + count + ", widths, variables);", 2);
  emit_line(e, "}");
}
