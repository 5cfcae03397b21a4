// The front end under random input, a few seconds in the suite: programs right by
// construction must compile; corpus programs mutated at random and plain random bytes must
// never crash or hang it (a sanitizer build catches a bad memory access); and a sample of
// the programs it accepts is built by basc with the C++ compiler, which must not fail.
// BASC_FUZZ_SECONDS lengthens the run, BASC_FUZZ_SEED replays one.
#include "basc/driver/front_end.h"
#include "tests/basc/program_generator.h"
#include "tools/testkit/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double fuzz_seconds() {
  const char* s = std::getenv("BASC_FUZZ_SECONDS");
  return s ? std::atof(s) : 3.0;
}

uint64_t fuzz_seed() {
  const char* s = std::getenv("BASC_FUZZ_SEED");
  return s ? std::strtoull(s, nullptr, 10) : uint64_t(testkit::now_ms());
}

std::vector<std::string> corpus_sources() {
  std::vector<std::string> sources;
  const std::string folder = std::string(CSILLAG_SOURCE_DIR) + "/tests/basc/corpus";
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() < 5 || n.compare(n.size() - 4, 4, ".bas") != 0) continue;
      std::ifstream f(folder + "/" + n, std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      sources.push_back(s.str());
    }
    closedir(d);
  }
  return sources;
}

const char* const FRAGMENTS[] = {"IF", "THEN", "ELSE", "FOR", "NEXT", "(", ")", "\"", ":", ",", ";", "$", "%",
                                 "&H", "1E99", "-", "GOTO 10", "END IF", "LOOP", "WEND", "CASE", "\n", "DEF FN",
                                 "REM", "'", "DATA ,,", "9999999999999999999", ".", "\x1a", "\xc3", "\x82",
                                 "USING", "PRINT USING \"##.#\";"};

std::string mutated(std::string s, std::mt19937_64& rng) {
  const int edits = 1 + int(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    const size_t at = s.empty() ? 0 : size_t(rng() % s.size());
    switch (rng() % 5) {
      case 0: if (!s.empty()) s[at] = char(rng()); break;
      case 1: s.insert(at, FRAGMENTS[rng() % (sizeof FRAGMENTS / sizeof *FRAGMENTS)]); break;
      case 2: if (!s.empty()) s.erase(at, size_t(rng() % 20)); break;
      case 3: s = s.substr(0, at); break;
      default: if (!s.empty()) s.insert(at, s.substr(size_t(rng() % s.size()), size_t(rng() % 40))); break;
    }
  }
  return s;
}

TEST(FrontEndFuzz, RandomProgramsNeverCrashAndRightOnesCompile) {
  const uint64_t seed = fuzz_seed();
  std::mt19937_64 rng(seed);
  const std::vector<std::string> corpus = corpus_sources();
  ASSERT_FALSE(corpus.empty());
  const long long end = testkit::now_ms() + (long long)(fuzz_seconds() * 1000);
  int rounds = 0;
  while (testkit::now_ms() < end) {
    ++rounds;
    const uint64_t round_seed = rng();
    std::mt19937_64 round_rng(round_seed);
    // A program right by construction must compile.
    program_generator::Generator g(round_seed);
    const std::string good = g.program(20);
    Compilation c = compile_source("good.bas", good, (round_seed & 1) ? Dialect::GW : Dialect::QBASIC);
    ASSERT_TRUE(c.ok) << "seed " << seed << " round seed " << round_seed << ":\n"
                      << diagnostics_text(c.diagnostics, c.source) << "\n" << good;
    // Mutations and noise must only ever be reported.
    compile_source("mutated.bas", mutated(corpus[round_rng() % corpus.size()], round_rng), Dialect::QBASIC);
    std::string noise(size_t(round_rng() % 400), '\0');
    for (char& ch : noise) ch = char(round_rng());
    compile_source("noise.bas", noise, Dialect::QBASIC);
    // The same noise as a saved program, tokenised or protected.
    compile_source("saved.bas", std::string(round_rng() & 1 ? "\xFF" : "\xFE") + noise, Dialect::GW);
  }
  std::printf("%d rounds, seed %llu\n", rounds, static_cast<unsigned long long>(seed));
}

TEST(FrontEndFuzz, TheCppOfAcceptedProgramsCompiles) {
  char folder[] = "/tmp/basc-fuzz.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  for (uint64_t seed : {1u, 2u, 3u}) {
    program_generator::Generator g(seed);
    const std::string path = std::string(folder) + "/sample.bas";
    {
      std::ofstream f(path, std::ios::binary);
      f << g.program(40);
    }
    const std::string executable = std::string(folder) + "/sample";
    testkit::PipedRun built = testkit::child_run_piped({BASC_PATH, path, "-o", executable}, {}, "", 120000);
    EXPECT_TRUE(built.end.exited && built.end.code == 0) << "seed " << seed << ":\n" << built.errors;
    unlink(executable.c_str());
    unlink(path.c_str());
  }
  rmdir(folder);
}

}  // namespace
