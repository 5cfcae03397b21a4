// The corpus: BASIC programs with the keys they are given and the text they must show, each
// compiled by basc and run through the pipe. A case is a file: NAME.bas, its keys in
// NAME.in (standard input; a new line is Enter), the text it must write in NAME.out, and
// what it must write to the error output (its message boxes) in NAME.err. Directives in the
// program's first comment lines:
//   ' dialect: gw        compile with --dialect=gw
//   ' pcbasic            the output must also equal PC-BASIC's for the same program and keys
//   ' args: A B          the program's arguments (COMMAND$)
//   ' chains: B C        the programs of corpus/chained/ it starts (CHAIN, RUN "B"), built
//                        into its folder; no hand-over file may be left there
// Each program runs in a fresh folder of its own (its start folder). A case may give it files
// there first (the folder NAME.given) and expect the files it leaves there, byte for byte
// (the folder NAME.files: the folder must end holding exactly those files). For a
// `' pcbasic` case, the files PC-BASIC leaves in a folder of its own must equal them too.
// PC-BASIC's output is compared after these normalisations: its CR LF line ends become LF,
// blanks at a line's end are dropped (a screen row has none), and so is the closing
// "Press any key to continue" row of END with the blank rows above it.
#include "tools/testkit/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RUN_MS = 60000;  // generous: a sanitizer build on a loaded machine

std::string corpus_folder() { return std::string(CSILLAG_SOURCE_DIR) + "/tests/basc/corpus"; }

std::vector<std::string> corpus_cases() {
  std::vector<std::string> names;
  if (DIR* d = opendir(corpus_folder().c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bas") == 0) names.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool file_text(const std::string& path, std::string* text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  *text = s.str();
  return true;
}

struct Directives {
  bool gw = false;
  bool pcbasic = false;
  std::vector<std::string> args;
  std::vector<std::string> chains;  // programs of corpus/chained/ it starts, built beside it
};

Directives directives_of(const std::string& source) {
  Directives d;
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A GW-BASIC program numbers its comment lines too: "1 ' pcbasic".
    size_t digits = line.find_first_not_of("0123456789");
    if (digits != std::string::npos && digits > 0 && line[digits] == ' ') line = line.substr(digits + 1);
    if (line.rfind("' ", 0) != 0) break;
    const std::string body = line.substr(2);
    if (body == "dialect: gw") d.gw = true;
    else if (body == "pcbasic") d.pcbasic = true;
    else if (body.rfind("args:", 0) == 0) {
      std::istringstream words(body.substr(5));
      std::string w;
      while (words >> w) d.args.push_back(w);
    } else if (body.rfind("chains:", 0) == 0) {
      std::istringstream words(body.substr(7));
      std::string w;
      while (words >> w) d.chains.push_back(w);
    }
  }
  return d;
}

// One folder for the executables of this run, removed when the tests end.
std::string temporary_folder() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/basc-corpus.XXXXXX";
    folder = mkdtemp(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
  }
  return folder;
}

// A fresh empty folder inside the run's temporary folder.
std::string fresh_folder(const std::string& name) {
  static int counter = 0;
  std::string folder = temporary_folder() + "/" + name + "." + std::to_string(++counter);
  std::filesystem::create_directories(folder);
  return folder;
}

// The regular files of a folder, by name (none when there is no such folder).
std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void files_copy(const std::string& from, const std::string& to) {
  for (const std::string& name : files_in(from))
    std::filesystem::copy_file(from + "/" + name, to + "/" + name);
}

// Compares the files a program left in `ran` with the expected ones in `expected`, by name
// and byte for byte; `who` names the side in the messages.
void files_compare(const std::string& expected, const std::string& ran, const std::string& who) {
  const std::vector<std::string> want = files_in(expected);
  EXPECT_EQ(files_in(ran), want) << who << ": the files in the folder";
  for (const std::string& name : want) {
    std::string wanted, got;
    file_text(expected + "/" + name, &wanted);
    if (!file_text(ran + "/" + name, &got)) continue;
    EXPECT_EQ(got, wanted) << who << ": " << name << " differs";
  }
}

// Lines without trailing blanks and without the closing prompt of END.
std::string normalised(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  if (!lines.empty() && lines.back() == "Press any key to continue") lines.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, ShowsTheExpectedText) {
  const std::string name = GetParam();
  const std::string base = corpus_folder() + "/" + name;
  std::string source, input, expected, expected_errors;
  ASSERT_TRUE(file_text(base + ".bas", &source));
  file_text(base + ".in", &input);
  ASSERT_TRUE(file_text(base + ".out", &expected)) << name << ".out is missing";
  const bool check_errors = file_text(base + ".err", &expected_errors);
  const Directives d = directives_of(source);

  const std::string executable = temporary_folder() + "/" + name;
  std::vector<std::string> compile{BASC_PATH, base + ".bas", "-o", executable};
  if (d.gw) compile.insert(compile.begin() + 1, "--dialect=gw");
  testkit::PipedRun built = testkit::child_run_piped(compile, {}, "", RUN_MS);
  ASSERT_TRUE(built.end.exited && built.end.code == 0) << "basc failed:\n" << built.output << built.errors;

  std::vector<std::string> run{executable};
  run.insert(run.end(), d.args.begin(), d.args.end());
  const std::string folder = fresh_folder(name);
  files_copy(base + ".given", folder);
  for (const std::string& chained : d.chains) {
    std::vector<std::string> build{BASC_PATH, corpus_folder() + "/chained/" + chained + ".bas", "-o", folder + "/" + chained};
    if (d.gw) build.insert(build.begin() + 1, "--dialect=gw");
    testkit::PipedRun made = testkit::child_run_piped(build, {}, "", RUN_MS);
    ASSERT_TRUE(made.end.exited && made.end.code == 0) << "basc failed on " << chained << ":\n" << made.output << made.errors;
  }
  testkit::PipedRun ran = testkit::child_run_piped(
      run, {"DISPLAY", "CSILLAG_SCREEN=pipe", "CSILLAG_START_FOLDER=" + folder}, input, RUN_MS);
  unlink(executable.c_str());
  ASSERT_TRUE(ran.end.ended) << name << " did not end";
  EXPECT_EQ(ran.output, expected) << name;
  if (check_errors) EXPECT_EQ(ran.errors, expected_errors) << name;
  else EXPECT_EQ(ran.errors, "") << name;
  const bool check_files = std::filesystem::is_directory(base + ".files");
  if (check_files) files_compare(base + ".files", folder, name);
  if (!d.chains.empty()) {
    // Every hand-over file was read and deleted by the program it went to.
    std::vector<std::string> programs = d.chains;
    std::sort(programs.begin(), programs.end());
    EXPECT_EQ(files_in(folder), programs) << name << ": files left beside the programs";
  }

  if (!d.pcbasic) return;
  if (access("/usr/bin/pcbasic", X_OK) != 0) GTEST_SKIP() << "PC-BASIC is not installed";
  // PC-BASIC takes Enter as CR.
  std::string keys = input;
  std::replace(keys.begin(), keys.end(), '\n', '\r');
  // PC-BASIC works in the folder it is started in.
  const std::string reference_folder = fresh_folder(name + ".pcbasic");
  files_copy(base + ".given", reference_folder);
  testkit::PipedRun reference = testkit::child_run_piped(
      {"/bin/sh", "-c", "cd \"$1\" && exec /usr/bin/pcbasic \"$2\" -n -q", "sh", reference_folder, base + ".bas"},
      {"DISPLAY"}, keys, RUN_MS);
  ASSERT_TRUE(reference.end.ended) << "PC-BASIC did not end";
  EXPECT_EQ(normalised(ran.output), normalised(reference.output)) << name << " differs from PC-BASIC";
  if (check_files) files_compare(reference_folder, folder, name + " against PC-BASIC");
}

INSTANTIATE_TEST_SUITE_P(Programs, Corpus, testing::ValuesIn(corpus_cases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
