// basc after `cmake --install`: the installed basc compiles and links a BASIC program with
// the installed run-time, and a C++ program finds the run-time with find_package(basc).
#include "tools/testkit/child_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Each step may take five minutes, since installing, configuring and building with CMake happen
// inside single steps.
constexpr int STEP_MS = 300000;

void file_write(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// Runs a child and expects exit code 0, naming the command and its first argument on failure; the
// output is returned even then, so the caller's own check still runs.
std::string run_ok(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                   const std::string& input = "") {
  testkit::PipedRun r = testkit::child_run_piped(argv, env, input, STEP_MS);
  EXPECT_TRUE(r.end.exited && r.end.code == 0) << argv[0] << " " << (argv.size() > 1 ? argv[1] : "") << ":\n"
                                               << r.output << r.errors;
  return r.output;
}

TEST(Install, InstalledBascAndPackageBuildPrograms) {
  char pattern[] = "/tmp/basc-install.XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string prefix = root + "/prefix";
  // Installs this build tree into a prefix inside the fresh root, so the steps below use only the
  // installed files.
  run_ok({"/usr/bin/env", "cmake", "--install", CSILLAG_BINARY_DIR, "--prefix", prefix});

  // A BASIC program through the installed basc.
  file_write(root + "/hello.bas", "10 PRINT \"installed\"; 6 * 7\n20 SYSTEM\n");
  run_ok({prefix + "/bin/basc", root + "/hello.bas", "-o", root + "/hello"});
  EXPECT_EQ(run_ok({root + "/hello"}, {"DISPLAY", "CSILLAG_SCREEN=pipe"}), "installed 42\n");

  // A C++ program on the run-time, through the CMake package.
  file_write(root + "/CMakeLists.txt",
             "cmake_minimum_required(VERSION 3.25)\nproject(consumer CXX)\nfind_package(basc 0.1 REQUIRED)\n"
             "add_executable(consumer consumer.cpp)\ntarget_link_libraries(consumer PRIVATE basc::main)\n");
  // consumer.cpp supplies program_enter and run_program itself, then calls the run-time through
  // compiled.h in the order program_prepare, program_enter, print, program_system.
  file_write(root + "/consumer.cpp",
             "#include \"runtime/compiled/compiled.h\"\n"
             "void program_enter() { TempMark = string_temporary_mark(); }\n"
             "void run_program(int32_t) {\n"
             "  program_prepare();\n  program_enter();\n"
             "  if (program_print_item(program_literal(\"from C++\"))) program_print_end();\n"
             "  program_system();\n}\n");
  // Configures the consumer with the C++ and linker flags this test was given; CMAKE_PREFIX_PATH
  // is where find_package(basc) looks.
  run_ok({"/usr/bin/env", "cmake", "-S", root, "-B", root + "/build", "-G", "Ninja", "-DCMAKE_PREFIX_PATH=" + prefix,
          "-DCMAKE_CXX_FLAGS=" + std::string(CSILLAG_CXX_FLAGS),
          "-DCMAKE_EXE_LINKER_FLAGS=" + std::string(CSILLAG_LINKER_FLAGS)});
  run_ok({"/usr/bin/env", "cmake", "--build", root + "/build"});
  EXPECT_EQ(run_ok({root + "/build/consumer"}, {"DISPLAY", "CSILLAG_SCREEN=pipe"}), "from C++\n");
  // The failures above are EXPECTs, not ASSERTs, so this removal still runs after them.
  run_ok({"/usr/bin/env", "rm", "-rf", root});
}

}  // namespace
