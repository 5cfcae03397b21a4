// INPUT's line check: splitting the typed line into fields with its quote states, and
// checking and storing only the last field, the one being typed. The fields before it
// were stored when each of them was last.
#include "runtime/input/input_internal.h"
#include "runtime/strings/strings.h"

#include <cstring>

void* InputVariableTable[INPUT_VARIABLES_MAX + 1];
uint32_t InputTypeTable[INPUT_VARIABLES_MAX + 1];
InputEditorState InputEditor;

namespace {

// Quote states of the field being split.
enum : int32_t { OUTSIDE_QUOTES = 0, INSIDE_QUOTES = 1, AFTER_QUOTES = 2 };

}  // namespace

FieldSplit input_fields_split(const uint8_t* line, int32_t length, int32_t count,
                              bool line_mode) {
  FieldSplit split{false, 1, 0, 0};
  int32_t state = OUTSIDE_QUOTES;
  bool field_started = false;  // a character (or an opening quote) of the field was seen
  for (int32_t i = 0; i < length; ++i) {
    uint8_t c = line[i];
    if (!line_mode && c == ',' && state != INSIDE_QUOTES) {
      if (++split.field > count) return {true, split.field, 0, 0};
      state = OUTSIDE_QUOTES;
      split.start = i + 1;
      split.length = 0;
      field_started = false;
      continue;
    }
    if (state == AFTER_QUOTES) return {true, split.field, 0, 0};
    if (!line_mode && c == '"') {
      if (!field_started) {
        state = INSIDE_QUOTES;
        split.start = i + 1;
        field_started = true;
        continue;
      }
      if (state == INSIDE_QUOTES) {
        state = AFTER_QUOTES;
        continue;
      }
    }
    field_started = true;
    ++split.length;
  }
  return split;
}

bool input_line_check() {
  InputEditorState& e = InputEditor;
  FieldSplit split = input_fields_split(e.working, e.working_length, e.count, e.line_mode != 0);
  if (split.refused) return false;
  if (!input_field_store(split.field, e.working + split.start, split.length)) return false;
  std::memcpy(e.accepted, e.working, size_t(e.working_length));
  e.accepted_length = e.working_length;
  return true;
}

void input_variables_clear(int32_t count) {
  for (int32_t i = 1; i <= count; ++i) {
    uint32_t type = InputTypeTable[i];
    void* variable = InputVariableTable[i];
    if (type & INPUT_TYPE_STRING) {
      auto* s = static_cast<BasicString*>(variable);
      if (s->is_fixed_length) {
        if (s->length > 0) std::memset(s->chars, ' ', size_t(s->length));
      } else {
        string_assign(s, string_from_bytes(nullptr, 0));
      }
      // A string's descriptor is never treated as numeric storage, whatever its size bits.
      continue;
    }
    if (type & INPUT_TYPE_NO_STORE) continue;
    std::memset(variable, 0, (type & INPUT_TYPE_SIZE_MASK) / 8);
  }
}
