// libFuzzer target: CHAIN reception over arbitrary hand-over files and command lines (the
// input format is described in chain_fuzz_case.h). A broken rule aborts with its message,
// which libFuzzer reports as a crash with the input that caused it.
#include "fuzz/chain_fuzz_case.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string broken = chain_fuzz::run(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "chain_receive: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
