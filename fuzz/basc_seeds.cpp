// Seeds for basc_front_fuzz: every program of the compiler's test corpus, written into the
// folder given, one file each.
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string corpus = std::string(CSILLAG_SOURCE_DIR) + "/tests/basc/corpus";
  DIR* d = opendir(corpus.c_str());
  if (!d) return 1;
  int written = 0;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".bas") != 0) continue;
    std::ifstream in(corpus + "/" + name, std::ios::binary);
    std::ofstream out(std::string(argv[1]) + "/seed_" + name, std::ios::binary);
    out << in.rdbuf();
    ++written;
  }
  closedir(d);
  std::printf("%d seeds\n", written);
  return 0;
}
