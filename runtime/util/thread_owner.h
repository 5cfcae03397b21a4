// Owner-thread assertions: a function that only one thread may run says so with
// assert_on_program_thread() or assert_on_main_loop_thread(), and debug and test builds (no
// NDEBUG) end the process with its name when another thread runs it.
//
// A thread claims its role when it starts (startup's program thread, main_loop). Until the
// role is claimed any thread passes, so tests that run statements directly on their own
// thread need no set-up; once it is claimed, only the claiming thread passes.
#pragma once

enum ThreadRole : int {
  THREAD_ROLE_PROGRAM = 1,
  THREAD_ROLE_MAIN_LOOP = 2,
};

// Called first on the thread that runs the compiled program's statements.
void thread_owner_set_program();
// Called first on MainLoopThread.
void thread_owner_set_main_loop();

#ifdef NDEBUG
inline void assert_on_program_thread() {}
inline void assert_on_main_loop_thread() {}
#else
// Ends the process with a message naming the calling function when `role` is claimed by
// another thread. The defaults take the caller's place (both compilers provide them; the
// standard's source_location is missing from some libraries paired with clang).
void thread_owner_check(ThreadRole role, const char* function, const char* file, int line);

inline void assert_on_program_thread(const char* function = __builtin_FUNCTION(),
                                     const char* file = __builtin_FILE(),
                                     int line = __builtin_LINE()) {
  thread_owner_check(THREAD_ROLE_PROGRAM, function, file, line);
}
inline void assert_on_main_loop_thread(const char* function = __builtin_FUNCTION(),
                                       const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE()) {
  thread_owner_check(THREAD_ROLE_MAIN_LOOP, function, file, line);
}
#endif
