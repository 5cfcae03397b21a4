// labels: threads
// Owner-thread assertions: any thread passes until a role is claimed, then only its owner.
// Claims last for the life of the process, so every claim here happens in a child process.
#include "runtime/util/thread_owner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

#ifdef NDEBUG
constexpr bool CHECKED = false;  // the assertions are compiled out
#else
constexpr bool CHECKED = true;
#endif

// A child that breaks an owner rule is stopped by the assertion where it is compiled in, and
// otherwise runs to its end.
bool ends_as_the_build_checks(int status) {
  if (CHECKED) return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
std::string message_of(const char* role) {
  return CHECKED ? std::string("runs off the ") + role + " thread" : "not reached";
}

// Claims `role` on a thread of its own, which then ends; the caller is not the owner.
void claim_elsewhere(void (*claim)()) { std::thread(claim).join(); }

}  // namespace

TEST(ThreadOwner, UnclaimedRolesLetEveryThreadPass) {
  assert_on_program_thread();
  assert_on_main_loop_thread();
  std::thread([] {
    assert_on_program_thread();
    assert_on_main_loop_thread();
  }).join();
}

TEST(ThreadOwnerDeathTest, TheOwnerPassesAndItsRoleOnlyBindsItself) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        thread_owner_set_program();
        assert_on_program_thread();
        claim_elsewhere(thread_owner_set_main_loop);
        assert_on_program_thread();
        std::thread([] { assert_on_program_thread(); }).join();
        std::fprintf(stderr, "not reached in a build that checks\n");
        std::exit(0);
      },
      ends_as_the_build_checks, message_of("program"));
}

TEST(ThreadOwnerDeathTest, AnotherThreadInTheMainLoopsPlaceIsStopped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        claim_elsewhere(thread_owner_set_main_loop);
        assert_on_program_thread();  // unclaimed still
        assert_on_main_loop_thread();
        std::fprintf(stderr, "not reached in a build that checks\n");
        std::exit(0);
      },
      ends_as_the_build_checks, message_of("main-loop"));
}
