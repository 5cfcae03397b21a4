// COMMON across a CHAIN: the values of the COMMON list as bytes. Each item: its kind (one
// byte), its name (a byte count and the bytes), then its value: INTEGER 2 bytes, LONG and
// SINGLE 4, DOUBLE 8 (little-endian, as in memory), a string its 32-bit length and bytes; a
// whole array its dimension count, a lower bound and an extent per dimension (32-bit each),
// then its elements in memory order.
#include "runtime/compiled/chain_common.h"

#include "runtime/compiled/arrays.h"
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/strings/strings.h"
#include "runtime/util/thread_owner.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

// Receiver: where the next item starts in ChainCommonBytes.
size_t Cursor = 0;

int32_t scalar_size(int32_t kind) {
  switch (kind) {
    case ARRAY_INTEGER: return 2;
    case ARRAY_LONG: return 4;
    case ARRAY_SINGLE: return 4;
    case ARRAY_DOUBLE: return 8;
    default: return 0;
  }
}

void scalar_put(std::string& out, int32_t kind, const void* value) {
  if (kind == ARRAY_STRING) {
    const auto* s = static_cast<const BasicString*>(value);
    chain_word_append(out, int32_t(s->length));
    out.append(reinterpret_cast<const char*>(s->chars), size_t(s->length));
    return;
  }
  out.append(static_cast<const char*>(value), size_t(scalar_size(kind)));
}

// A reader over the bytes that never reads past their end.
struct Reader {
  const std::string& bytes;
  size_t at;
  bool ok = true;
  bool take(void* out, size_t n) {
    if (!ok || bytes.size() - at < n) return ok = false;
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  }
  uint32_t word() {
    uint8_t b[4] = {0, 0, 0, 0};
    take(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
};

// One scalar into its place: a number's bytes, or a string assigned to the descriptor.
bool scalar_take(Reader& r, int32_t kind, void* place) {
  if (kind != ARRAY_STRING) return r.take(place, size_t(scalar_size(kind)));
  const uint32_t length = r.word();
  if (!r.ok || length > r.bytes.size() - r.at) return r.ok = false;
  string_assign(static_cast<BasicString*>(place), string_from_bytes(r.bytes.data() + r.at, int32_t(length)));
  r.at += length;
  return true;
}

bool array_take(Reader& r, int32_t kind, BasicArray& a) {
  const uint32_t dimensions = r.word();
  if (!r.ok || dimensions == 0 || dimensions > uint32_t(ARRAY_DIMENSIONS_MAX)) return r.ok = false;
  int32_t lower[ARRAY_DIMENSIONS_MAX], upper[ARRAY_DIMENSIONS_MAX];
  int64_t count = 1;
  for (uint32_t d = 0; d < dimensions; ++d) {
    lower[d] = int32_t(r.word());
    const int64_t extent = int32_t(r.word());
    if (!r.ok || extent <= 0 || int64_t(lower[d]) + extent - 1 > INT32_MAX) return r.ok = false;
    upper[d] = int32_t(lower[d] + extent - 1);
    count *= extent;
    // Every element takes at least one byte (a string its four length bytes).
    if (count > int64_t(r.bytes.size() - r.at)) return r.ok = false;
  }
  array_erase(a);
  array_dim(a, int32_t(dimensions), lower, upper);
  if (error_pending() || a.count != count) return r.ok = false;
  for (int64_t i = 0; i < count; ++i) {
    void* element = kind == ARRAY_STRING ? static_cast<void*>(reinterpret_cast<BasicString**>(a.data)[i])
                                         : static_cast<void*>(a.data + i * scalar_size(kind));
    if (!scalar_take(r, kind, element)) return false;
  }
  return true;
}

// Skips an item's value.
bool value_skip(Reader& r, int32_t kind) {
  const bool array = (kind & COMMON_ARRAY) != 0;
  const int32_t element = kind & ~COMMON_ARRAY;
  int64_t count = 1;
  if (array) {
    const uint32_t dimensions = r.word();
    if (!r.ok || dimensions == 0 || dimensions > uint32_t(ARRAY_DIMENSIONS_MAX)) return r.ok = false;
    for (uint32_t d = 0; d < dimensions; ++d) {
      r.word();
      const int64_t extent = int32_t(r.word());
      if (!r.ok || extent <= 0) return r.ok = false;
      count *= extent;
      if (count > int64_t(r.bytes.size() - r.at)) return r.ok = false;
    }
  }
  for (int64_t i = 0; i < count && r.ok; ++i) {
    if (element == ARRAY_STRING) {
      const uint32_t length = r.word();
      if (!r.ok || length > r.bytes.size() - r.at) return r.ok = false;
      r.at += length;
    } else {
      if (scalar_size(element) == 0 || size_t(scalar_size(element)) > r.bytes.size() - r.at) return r.ok = false;
      r.at += size_t(scalar_size(element));
    }
  }
  return r.ok;
}

// An item's head: its kind and name.
bool head_read(Reader& r, int32_t& kind, std::string& name) {
  uint8_t k = 0, length = 0;
  if (!r.take(&k, 1) || !r.take(&length, 1) || r.bytes.size() - r.at < length) return r.ok = false;
  kind = k;
  name.assign(r.bytes, r.at, length);
  r.at += length;
  return true;
}

bool value_take(Reader& r, int32_t kind, void* variable) {
  if (kind & COMMON_ARRAY) return array_take(r, kind & ~COMMON_ARRAY, *static_cast<BasicArray*>(variable));
  return scalar_take(r, kind, variable);
}

}  // namespace

void common_put(const char* name, int32_t kind, const void* variable) {
  assert_on_program_thread();
  std::string& out = ChainCommonBytes;
  const size_t length = std::strlen(name) < 255 ? std::strlen(name) : 255;
  out += char(kind);
  out += char(length);
  out.append(name, length);
  if (!(kind & COMMON_ARRAY)) {
    scalar_put(out, kind, variable);
    return;
  }
  const auto& a = *static_cast<const BasicArray*>(variable);
  const int32_t element = kind & ~COMMON_ARRAY;
  if (a.dimensions == 0) {
    // Never dimensioned: it goes as the array its first use would have made.
    chain_word_append(out, 1);
    chain_word_append(out, 0);
    chain_word_append(out, 1);
    if (element == ARRAY_STRING) chain_word_append(out, 0);
    else out.append(size_t(scalar_size(element)), '\0');
    return;
  }
  chain_word_append(out, a.dimensions);
  for (int32_t d = 0; d < a.dimensions; ++d) {
    chain_word_append(out, a.lower[d]);
    chain_word_append(out, a.extent[d]);
  }
  for (int64_t i = 0; i < a.count; ++i) {
    if (element == ARRAY_STRING) scalar_put(out, element, reinterpret_cast<BasicString**>(a.data)[i]);
    else scalar_put(out, element, a.data + i * scalar_size(element));
  }
}

void common_take(const char*, int32_t kind, void* variable) {
  assert_on_program_thread();
  if (error_pending() || Cursor >= ChainCommonBytes.size()) return;
  Reader r{ChainCommonBytes, Cursor};
  int32_t stored = 0;
  std::string name;
  if (!head_read(r, stored, name) || stored != kind) {
    Cursor = ChainCommonBytes.size();
    if (r.ok) error_raise(13);  // Type mismatch: the lists do not match
    return;
  }
  if (!value_take(r, kind, variable)) {
    Cursor = ChainCommonBytes.size();
    return;
  }
  Cursor = r.at;
}

void common_take_named(const char* wanted, int32_t kind, void* variable) {
  assert_on_program_thread();
  if (error_pending()) return;
  Reader r{ChainCommonBytes, 0};
  while (r.ok && r.at < ChainCommonBytes.size()) {
    int32_t stored = 0;
    std::string name;
    if (!head_read(r, stored, name)) return;
    if (stored == kind && name == wanted) {
      value_take(r, kind, variable);
      return;
    }
    if (!value_skip(r, stored)) return;
  }
}

void common_taken() {
  ChainCommonBytes.clear();
  Cursor = 0;
}

void array_dim_common(BasicArray& a, int32_t dimensions, const int32_t* lower, const int32_t* upper) {
  if (error_pending()) return;
  bool same = a.dimensions == dimensions;
  for (int32_t d = 0; same && d < dimensions; ++d)
    same = a.lower[d] == lower[d] && a.extent[d] == upper[d] - lower[d] + 1;
  if (same) return;
  array_dim(a, dimensions, lower, upper);
}

// Each returns only when the new program could not be started: the next CHAIN puts its
// list anew.
void program_chain(const BasicString* target) {
  chain_statement(target, 1);
  ChainCommonBytes.clear();
}

void program_run_file(const BasicString* target) {
  chain_statement(target, 0);
  ChainCommonBytes.clear();
}
