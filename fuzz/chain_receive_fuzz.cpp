// libFuzzer target: CHAIN reception over arbitrary hand-over files and command lines (the
// input format is described in chain_fuzz_case.h). A broken rule aborts with its message,
// which libFuzzer reports as a crash with the input that caused it.
#include "fuzz/chain_fuzz_case.h"
#include "fuzz/fuzzer_arguments.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Runs before libFuzzer reads its flags: the crash paths stop depending on where the
// reception leaves the working directory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> args = fuzzer_arguments::anchor(
      std::vector<std::string>(*argv, *argv + *argc), std::filesystem::current_path().string());
  static std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argc = int(args.size());
  *argv = pointers.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string broken = chain_fuzz::run(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "chain_receive: %s\n", broken.c_str());
    chain_fuzz::finish();  // the crash handler runs no exit handlers
    std::abort();
  }
  return 0;
}
