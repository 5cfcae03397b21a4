// PEEK, DEF SEG and FRE. The keyboard's and the tick count's bytes are written by other
// threads, so every byte is read as an atomic byte (relaxed: a PEEK shows a moment's value).
#include "runtime/compiled/memory_statements.h"

#include "runtime/errors/errors.h"
#include "runtime/strings/strings.h"
#include "runtime/util/pc_memory.h"

#include <atomic>

namespace {

constexpr int32_t DATA_SEGMENT = int32_t(SEGMENT_AREA_OFFSET / 16);
int32_t Segment = DATA_SEGMENT;

bool in_16_bits(int32_t v) { return v >= -32768 && v <= 65535; }

}  // namespace

void memory_segment_set(int32_t segment, bool given) {
  if (error_pending()) return;
  if (!given) {
    Segment = DATA_SEGMENT;
    return;
  }
  if (!in_16_bits(segment)) {
    error_raise(5);
    return;
  }
  Segment = segment & 0xFFFF;
}

int16_t memory_peek(int32_t offset) {
  if (error_pending()) return 0;
  if (!in_16_bits(offset)) {
    error_raise(5);
    return 0;
  }
  const size_t address = size_t(Segment) * 16 + size_t(offset & 0xFFFF);
  if (address >= DOS_MEMORY_SIZE) return 0;
  return int16_t(std::atomic_ref<uint8_t>(DosMemory[address]).load(std::memory_order_relaxed));
}

int32_t memory_free_figure(int32_t kind) {
  if (error_pending()) return 0;
  if (kind == -1) return 393216;  // the far heap BASIC could offer a program
  if (kind == -2) return 2816;    // the stack
  return string_space_free();
}

int32_t memory_free_string(BasicString*) {
  if (error_pending()) return 0;
  return string_space_free();
}
