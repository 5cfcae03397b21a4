// Arrays: dimensioning, the first-use dimensioning, and the slow path of indexing (a
// dimension count or a subscript that is not the fast path's).
#include "runtime/compiled/arrays.h"

#include "runtime/errors/errors.h"
#include "runtime/strings/strings.h"

#include <cstdlib>
#include <cstring>

namespace {

// The lower bound that OPTION BASE sets, used for an array dimensioned by its first use; it starts
// at 0.
int32_t ArrayBase = 0;

// Bytes per element. A bytes kind carries its size above ARRAY_BYTES, so 0x10000 + 20 gives 20.
// Any other kind not listed, ARRAY_STRING among them, holds a descriptor pointer.
int32_t element_size(int32_t kind) {
  if (kind > ARRAY_BYTES) return kind - ARRAY_BYTES;
  switch (kind) {
    case ARRAY_INTEGER: return 2;
    case ARRAY_LONG: return 4;
    case ARRAY_SINGLE: return 4;
    case ARRAY_DOUBLE: return 8;
    default: return int32_t(sizeof(BasicString*));
  }
}

// Spare elements for a statement that named a wrong subscript: writes into them are lost.
alignas(8) uint8_t SpareNumber[8];
// The string spare is one descriptor, made on first need, and its address is handed out like an
// element's slot.
BasicString* SpareString = nullptr;
uint8_t* SpareBytes = nullptr;  // as large as the largest element of bytes asked for
int32_t SpareBytesSize = 0;

// The spare element is zeroed, or emptied for strings, before each hand-out, so a read through it
// after error 9 sees 0 or an empty string.
void* spare_element(const BasicArray& a) {
  if (a.kind > ARRAY_BYTES) {
    const int32_t size = a.kind - ARRAY_BYTES;
    if (size > SpareBytesSize) {
      std::free(SpareBytes);
      // aligned_alloc needs a size that is a multiple of the alignment, so 20 bytes become 32.
      SpareBytes = static_cast<uint8_t*>(std::aligned_alloc(16, (size_t(size) + 15) / 16 * 16));
      if (!SpareBytes) error_critical(504);  // "Out of memory", as for the scratch stack
      SpareBytesSize = size;
    }
    std::memset(SpareBytes, 0, size_t(size));
    return SpareBytes;
  }
  if (a.kind != ARRAY_STRING) {
    std::memset(SpareNumber, 0, sizeof SpareNumber);
    return SpareNumber;
  }
  if (!SpareString) SpareString = string_new(0, 0);  // lives until the process ends
  return &SpareString;
}

}  // namespace

void array_base_set(int32_t base) { ArrayBase = base; }

// The array is left untouched on every error path. Dimensions and bounds are set only after the
// memory and its strings exist.
void array_dim(BasicArray& a, int32_t dimensions, const int32_t* lower, const int32_t* upper) {
  if (error_pending()) return;
  if (a.dimensions != 0) {
    error_raise(10);  // Duplicate definition: the array is dimensioned already
    return;
  }
  int64_t count = 1;
  for (int32_t d = 0; d < dimensions; ++d) {
    if (upper[d] < lower[d]) {
      error_raise(9);
      return;
    }
    count *= int64_t(upper[d]) - lower[d] + 1;
    // The product is checked after each dimension, so it cannot overflow int64. Bounds 0..65535 by
    // 0..32767 give exactly 2^31 elements and are allowed; one more in either dimension is error
    // 7.
    if (count > (int64_t(1) << 31)) {
      error_raise(7);
      return;
    }
  }
  const int32_t size = element_size(a.kind);
  auto* data = static_cast<uint8_t*>(std::calloc(size_t(count), size_t(size)));
  if (!data) {
    error_raise(7);
    return;
  }
  // Each string element gets its own empty string, which erase and clear release one by one.
  if (a.kind == ARRAY_STRING) {
    auto** strings = reinterpret_cast<BasicString**>(data);
    for (int64_t i = 0; i < count; ++i) strings[i] = string_new(0, 0);
  }
  // The elements live until CLEAR gives them back, or the process ends.
  a.data = data;
  a.count = count;
  for (int32_t d = 0; d < dimensions; ++d) {
    a.lower[d] = lower[d];
    a.extent[d] = upper[d] - lower[d] + 1;
  }
  a.dimensions = dimensions;
}

// Resetting dimensions to 0 lets the next use dimension the array again.
void array_erase(BasicArray& a) {
  if (error_pending() || a.dimensions == 0) return;
  if (a.kind == ARRAY_STRING) {
    auto** strings = reinterpret_cast<BasicString**>(a.data);
    for (int64_t i = 0; i < a.count; ++i) string_release(strings[i]);
  }
  std::free(a.data);
  a.data = nullptr;
  a.count = 0;
  a.dimensions = 0;
}

void array_clear(BasicArray& a) {
  if (error_pending() || a.dimensions == 0) return;
  if (a.kind != ARRAY_STRING) {
    std::memset(a.data, 0, size_t(a.count) * size_t(element_size(a.kind)));
    return;
  }
  auto** strings = reinterpret_cast<BasicString**>(a.data);
  for (int64_t i = 0; i < a.count; ++i) {
    // An element that is already empty is left as it is; only a non-empty one is released and
    // replaced.
    if (strings[i]->length == 0) continue;
    string_release(strings[i]);
    strings[i] = string_new(0, 0);
  }
}

int32_t array_bound(const BasicArray& a, int32_t dimension, int32_t upper, int32_t implicit_dimensions) {
  if (error_pending()) return 0;
  const int32_t dimensions = a.dimensions != 0 ? a.dimensions : implicit_dimensions;
  if (dimension < 1 || dimension > dimensions) {
    error_raise(9);
    return 0;
  }
  // An array not yet dimensioned reports the bounds its first use would give: ArrayBase for
  // LBOUND, 10 for UBOUND.
  if (a.dimensions == 0) return upper ? 10 : ArrayBase;
  const int32_t lower = a.lower[dimension - 1];
  return upper ? lower + a.extent[dimension - 1] - 1 : lower;
}

void* array_element_slow(BasicArray& a, int32_t count, const int32_t* subscripts) {
  // A first use of s subscripts dimensions the array as ArrayBase..10 in each of them.
  if (a.dimensions == 0 && !error_pending()) {
    int32_t lower[ARRAY_DIMENSIONS_MAX], upper[ARRAY_DIMENSIONS_MAX];
    for (int32_t d = 0; d < count; ++d) {
      lower[d] = ArrayBase;
      upper[d] = 10;
    }
    array_dim(a, count, lower, upper);
  }
  if (a.dimensions != count) {
    if (!error_pending()) error_raise(9);
    return spare_element(a);
  }
  // With the first subscript varying fastest, bounds 0..10 by 0..10 and subscripts (3, 2) give
  // index 3 + 2 * 11 = 25.
  int64_t index = 0;
  int64_t stride = 1;
  for (int32_t d = 0; d < count; ++d) {
    const int64_t k = int64_t(subscripts[d]) - a.lower[d];
    if (k < 0 || k >= a.extent[d]) {
      error_raise(9);
      return spare_element(a);
    }
    index += k * stride;
    stride *= a.extent[d];
  }
  return a.data + index * element_size(a.kind);
}
