// Building the executable: the C++ in a private temporary folder, handed to the compiler,
// the result moved into place whole. --run keeps executables in a cache, keyed by the
// generated C++, basc's version and the toolchain, so that running a program again does
// not compile it again.
#pragma once

#include "basc/driver/toolchain.h"

#include <string>
#include <vector>

// Builds `output` from the C++. Reports failures on stderr; a C++ error is basc's fault and
// is reported as such.
bool program_build(const Toolchain& toolchain, const std::string& cpp, const std::string& output);

// Builds into the cache when needed and runs the program with `arguments`, in the source's
// folder; returns its exit status.
int program_cache_run(const Toolchain& toolchain, const std::string& source, const std::string& cpp,
                      const std::string& version, const std::vector<std::string>& arguments);
