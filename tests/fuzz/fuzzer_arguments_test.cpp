// The crash paths handed to libFuzzer are anchored to the directory it started in.
#include "fuzz/fuzzer_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each case passes its arguments to anchor with "/work/run" as the starting directory. A relative
// -artifact_prefix or -exact_artifact_path gets that directory and a slash put in front; "chain-"
// shows that no slash is added after the prefix. An absolute path is kept. When no prefix is
// given, a default one goes right after element 0, ahead of everything, -ignore_remaining_args=1
// included.
TEST(FuzzerArguments, CrashPathsAreAnchoredToTheStartingDirectory) {
  using Args = std::vector<std::string>;
  struct Case {
    const char* what;
    Args given, anchored;
  } cases[] = {
      {"none given: the default, made absolute", {"fuzz", "corpus", "-max_total_time=60"},
       {"fuzz", "-artifact_prefix=/work/run/", "corpus", "-max_total_time=60"}},
      {"a relative prefix", {"fuzz", "corpus", "-artifact_prefix=crashes/"},
       {"fuzz", "corpus", "-artifact_prefix=/work/run/crashes/"}},
      {"a prefix that is no folder", {"fuzz", "-artifact_prefix=chain-"},
       {"fuzz", "-artifact_prefix=/work/run/chain-"}},
      {"an empty prefix", {"fuzz", "-artifact_prefix="}, {"fuzz", "-artifact_prefix=/work/run/"}},
      {"an absolute prefix stays", {"fuzz", "-artifact_prefix=/tmp/x/"},
       {"fuzz", "-artifact_prefix=/tmp/x/"}},
      {"a relative exact path", {"fuzz", "-exact_artifact_path=out/crash"},
       {"fuzz", "-exact_artifact_path=/work/run/out/crash"}},
      {"ahead of the arguments libFuzzer leaves alone",
       {"fuzz", "corpus", "-ignore_remaining_args=1", "-x"},
       {"fuzz", "-artifact_prefix=/work/run/", "corpus", "-ignore_remaining_args=1", "-x"}},
      {"the program's name is never a flag", {"-artifact_prefix=x"},
       {"-artifact_prefix=x", "-artifact_prefix=/work/run/"}},
  };
  // In the last case element 0 is never read as a flag, so "-artifact_prefix=x" stays as the
  // program's name and a default prefix is appended.
  for (const Case& c : cases)
    EXPECT_EQ(fuzzer_arguments::anchor(c.given, "/work/run"), c.anchored) << c.what;
}
