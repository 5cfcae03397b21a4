// The GOSUB stack: grown by doubling, never shrunk; the program thread's alone.
#include "runtime/compiled/control.h"

#include "runtime/errors/errors.h"

#include <cstdlib>

namespace {

// The stack is grown with realloc and never freed. GosubDepth counts the entries in use out of
// GosubCapacity.
int32_t* GosubStack = nullptr;
int32_t GosubDepth = 0;
int32_t GosubCapacity = 0;

}  // namespace

bool gosub_push(int32_t site) {
  if (error_pending()) return false;
  if (GosubDepth == GosubCapacity) {
    // Capacity goes 64, 128, 256 and so on. Once 2^20 entries are full, the next size (2^21)
    // passes GOSUB_DEPTH_MAX, so error 7 is raised and the old stack stays as it was.
    const int32_t capacity = GosubCapacity == 0 ? 64 : GosubCapacity * 2;
    auto* grown = capacity > GOSUB_DEPTH_MAX
                      ? nullptr
                      : static_cast<int32_t*>(std::realloc(GosubStack, size_t(capacity) * sizeof(int32_t)));
    if (!grown) {
      error_raise(7);
      return false;
    }
    GosubStack = grown;
    GosubCapacity = capacity;
  }
  GosubStack[GosubDepth++] = site;
  return true;
}

bool gosub_pop(int32_t* site) {
  if (error_pending()) return false;
  if (GosubDepth == 0) {
    error_raise(3);
    return false;
  }
  *site = GosubStack[--GosubDepth];
  return true;
}

int32_t gosub_depth() { return GosubDepth; }

// The storage is kept; only the depth goes back to zero.
void gosub_clear() { GosubDepth = 0; }

int32_t on_index(int32_t n, int32_t count) {
  if (error_pending()) return 0;
  if (n < 0 || n > 255) {
    error_raise(5);
    return 0;
  }
  // With count 3, n of 4 gives 0 (go on) and n of 2 gives 2.
  return n >= 1 && n <= count ? n : 0;
}
