// The kernel's record of this process's mappings, read back for tests of memory hints.
#include "tools/testkit/testkit.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace testkit {

std::string memory_flags(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const uintptr_t at = uintptr_t(address);
  bool inside = false;
  std::string line;
  while (std::getline(smaps, line)) {
    unsigned long long start = 0, end = 0;
    // A mapping's first line starts with its range; the lines after it describe it.
    if (std::sscanf(line.c_str(), "%llx-%llx ", &start, &end) == 2 && line.find(':') > line.find(' ')) {
      inside = start <= at && at < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8);
  }
  return {};
}

bool large_pages_advised(const void* address) {
  return (" " + memory_flags(address) + " ").find(" hg ") != std::string::npos;
}

}  // namespace testkit
