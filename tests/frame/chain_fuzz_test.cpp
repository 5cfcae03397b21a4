// CHAIN reception over random hand-over files and command lines, for a fixed short time
// with a fixed seed: the same checks as the libFuzzer target (fuzz/), so every build runs
// them. Half the files are senders' files with damage done to them, half are random bytes.
#include "fuzz/chain_fuzz_case.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr auto BUDGET = std::chrono::seconds(2);

// A command line for the raw form: pieces of the marker and of names, some announcing.
std::string command_line_random(std::mt19937& random) {
  static const char* const PIECES[] = {CHAIN_MARKER, "chain", "123", "1?3", "*", ".tmp", " ",
                                       "abc", "chain123.tmp", "chainabc.tmp", "x"};
  std::string line;
  for (uint32_t n = random() % 6; n > 0; --n) line += PIECES[random() % (sizeof PIECES / sizeof *PIECES)];
  return line.substr(0, 63);
}

}  // namespace

TEST(ChainFuzz, RandomHandOverFilesAndCommandLinesKeepEveryWriteInsideThePages) {
  std::mt19937 random(20240611);
  std::vector<std::string> senders;
  for (uint32_t seed = 0; seed < 16; ++seed) senders.push_back(chain_fuzz::sender_file(seed, ""));
  senders.push_back(chain_fuzz::sender_file(3, "/"));

  auto until = std::chrono::steady_clock::now() + BUDGET;
  int runs = 0;
  for (; runs < 20 || std::chrono::steady_clock::now() < until; ++runs) {
    std::string file;
    if (random() % 2) {
      file = senders[random() % senders.size()];
      if (random() % 8) chain_fuzz::mutate(random, file);
    } else {
      file.resize(random() % 2048);
      for (char& c : file) c = char(random() % 4 ? random() % 3 : random());
      std::string head = testkit::chain_head("");
      file.replace(0, std::min(file.size(), head.size()), head);
      chain_fuzz::mutate(random, file);
    }
    uint8_t selector = uint8_t(random() % 10 == 0 ? 0xC0 | (random() % 64) : random() % 4);
    std::string input = chain_fuzz::input_encode(selector, command_line_random(random), file);
    std::string broken =
        chain_fuzz::run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ASSERT_EQ(broken, "") << "run " << runs;
  }
  RecordProperty("runs", runs);
  chain_fuzz::finish();
}
