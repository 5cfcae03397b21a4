// The roles claimed so far and the calling thread's own roles, for the owner-thread
// assertions. In a build with NDEBUG the claims are kept but never checked.
#include "runtime/util/thread_owner.h"

#include "runtime/util/shared_word.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Roles some thread has claimed (bits). Writers: the claiming threads, once each, at their
// start (fetch_or, release). Readers: every assertion (acquire). A role is never given up.
std::atomic<int32_t> ClaimedRoles{0};
// The roles of the calling thread; only that thread touches its copy.
thread_local int32_t OwnRoles = 0;

void role_claim(int32_t role) {
  OwnRoles |= role;
  fetch_or_release(ClaimedRoles, role);
}

}  // namespace

void thread_owner_set_program() { role_claim(THREAD_ROLE_PROGRAM); }
void thread_owner_set_main_loop() { role_claim(THREAD_ROLE_MAIN_LOOP); }

#ifndef NDEBUG
void thread_owner_check(ThreadRole role, const char* function, const char* file, int line) {
  if ((OwnRoles & role) != 0 || (load_acquire(ClaimedRoles) & role) == 0) return;
  std::fprintf(stderr, "%s:%d: %s runs off the %s thread\n", file, line, function,
               role == THREAD_ROLE_PROGRAM ? "program" : "main-loop");
  std::fflush(stderr);
  std::abort();
}
#endif
