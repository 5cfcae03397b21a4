// Writes a seed corpus for the CHAIN reception fuzz target: the hand-over files of the
// senders' screens that chain_fuzz_case.h makes, behind the selector byte of each command
// line form. Usage: chain_seeds FOLDER
#include "fuzz/chain_fuzz_case.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  chain_fuzz::start();
  int written = 0;
  for (uint32_t seed = 0; seed < 16; ++seed) {
    std::string input = chain_fuzz::input_encode(uint8_t(seed % 4), "", chain_fuzz::sender_file(seed, ""));
    std::string path = std::string(argv[1]) + "/sender" + std::to_string(seed);
    if (testkit::chain_file_write(path, input)) ++written;
  }
  chain_fuzz::finish();
  std::printf("%d seeds in %s\n", written, argv[1]);
  return written == 16 ? 0 : 1;
}
