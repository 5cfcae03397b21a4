// The basc command: building beside the source or at -o, --run with its cache and its
// arguments, --emit-cpp, and the way it reports what it cannot do.
#include "tools/testkit/child_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each child run in this file may take two minutes; a build includes the C++ compiler's step.
constexpr int STEP_MS = 120000;

// A fresh folder from mkdtemp for one test; the destructor deletes it along with whatever basc and
// the programs left inside.
struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/basc-driver.XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { testkit::child_run_piped({"/usr/bin/env", "rm", "-rf", path}, {}, "", STEP_MS); }
  // Writes `text` in binary mode and returns the full path, which the tests hand straight to basc.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream f(path + "/" + name, std::ios::binary);
    f << text;
    return path + "/" + name;
  }
};

// True for any entry stat can reach, whether file or folder.
bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

testkit::PipedRun basc(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::vector<std::string> argv{BASC_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return testkit::child_run_piped(argv, env, "", STEP_MS);
}

// Without -o the executable lands beside the source, named without .bas; --emit-cpp prints the
// C++, which carries each BASIC statement as a comment.
TEST(BascCommand, BuildsBesideTheSourceOrAtTheGivenPath) {
  Folder f;
  const std::string source = f.write("hello.bas", "PRINT \"hi\"\nSYSTEM\n");
  testkit::PipedRun built = basc({source});
  ASSERT_EQ(built.end.code, 0) << built.errors;
  ASSERT_TRUE(exists(f.path + "/hello"));
  EXPECT_EQ(testkit::child_run_piped({f.path + "/hello"}, {"DISPLAY", "CSILLAG_SCREEN=pipe"}, "", STEP_MS).output,
            "hi\n");
  ASSERT_EQ(basc({source, "-o", f.path + "/other"}).end.code, 0);
  EXPECT_TRUE(exists(f.path + "/other"));
  testkit::PipedRun cpp = basc({"--emit-cpp", source});
  EXPECT_EQ(cpp.end.code, 0);
  EXPECT_NE(cpp.output.find("// PRINT \"hi\""), std::string::npos);
}

// basc is started from another folder, so KILL can remove marker.txt only if the program starts in
// the source's folder. The cache points at an empty folder, so the first file find lists there is
// the cached executable.
TEST(BascCommand, RunCompilesOnceAndRunsInTheSourcesFolderWithItsArguments) {
  Folder f;
  Folder cache;
  Folder elsewhere;
  f.write("marker.txt", "x");
  const std::string source = f.write("args.bas", "PRINT \"[\"; COMMAND$; \"]\"\nKILL \"marker.txt\"\nSYSTEM\n");
  const std::vector<std::string> env{"DISPLAY", "CSILLAG_SCREEN=pipe", "XDG_CACHE_HOME=" + cache.path};
  testkit::PipedRun first = testkit::child_run_piped(
      {"/usr/bin/env", "-C", elsewhere.path, BASC_PATH, "--run", source, "one", "two"}, env, "", STEP_MS);
  EXPECT_EQ(first.output, "[one two]\n") << first.errors;
  EXPECT_FALSE(exists(f.path + "/marker.txt")) << "the program did not start in its source's folder";
  // The second run takes the executable from the cache.
  testkit::PipedRun listing = testkit::child_run_piped({"/usr/bin/find", cache.path, "-type", "f"}, {}, "", STEP_MS);
  struct stat before {};
  const std::string executable = listing.output.substr(0, listing.output.find('\n'));
  ASSERT_EQ(stat(executable.c_str(), &before), 0) << listing.output;
  // Written again so that the second run's KILL has a file to remove.
  f.write("marker.txt", "x");
  testkit::PipedRun second = testkit::child_run_piped({BASC_PATH, "--run", source, "three"}, env, "", STEP_MS);
  EXPECT_EQ(second.output, "[three]\n");
  struct stat after {};
  ASSERT_EQ(stat(executable.c_str(), &after), 0);
  // The same modification time, to the nanosecond, shows that the second run reused the cached
  // executable.
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

// Every bad call must exit with 1 and name its problem on the error output; the two bad.bas cases
// check that both of its errors come out in one run.
TEST(BascCommand, SaysWhatIsWrongAndExitsWithOne) {
  Folder f;
  const std::string bad = f.write("bad.bas", "10 PRINT \"a\" +\n20 GOTO 99\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{bad}, "bad.bas:1:15: error: expected an expression, found end of line"},
      {{bad}, "bad.bas:2:9: error: Label not defined: line 99"},
      {{f.path + "/missing.bas"}, "cannot read"},
      {{"--frobnicate", bad}, "unknown option --frobnicate"},
      {{}, "no source file"},
      {{bad, bad}, "more than one source file"},
      {{"--list", "--run", bad}, "--list excludes --run and --emit-cpp"},
  };
  for (const Case& c : cases) {
    testkit::PipedRun r = basc(c.args);
    EXPECT_EQ(r.end.code, 1) << c.message;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  }
  // The failed compiles left no executable beside the source.
  EXPECT_FALSE(exists(f.path + "/bad"));
  EXPECT_EQ(basc({"--help"}).end.code, 0);
  EXPECT_NE(basc({"--version"}).output.find("basc "), std::string::npos);
}

TEST(BascCommand, ListsASavedProgramAsText) {
  Folder f;
  using namespace std::string_literals;
  // 10 PRINT "hé"; 20 END, in the tokenised form.
  const std::string saved =
      f.write("saved.bas", "\xFF\x10\x12\x0A\x00\x91 \"h\x82\"\x00\x20\x12\x14\x00\x81\x00\x00\x00\x1A"s);
  // --list turns a saved tokenised program into text; the expected line shows its saved character
  // written as UTF-8.
  testkit::PipedRun listed = basc({"--list", saved});
  EXPECT_EQ(listed.end.code, 0) << listed.errors;
  EXPECT_EQ(listed.output, "10 PRINT \"h\xC3\xA9\"\n20 END\n");
  // Only the first six bytes of that saved form, which must be refused with exit code 1.
  const std::string damaged = f.write("damaged.bas", "\xFF\x10\x12\x0A\x00\x91"s);
  testkit::PipedRun refused = basc({"--list", damaged});
  EXPECT_EQ(refused.end.code, 1);
  EXPECT_NE(refused.errors.find("damaged tokenised program"), std::string::npos) << refused.errors;
}

}  // namespace
