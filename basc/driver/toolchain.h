// The C++ compiler basc hands its output to, and the prebuilt run-time it links: read from
// toolchain.conf beside basc (the build tree) or in ../lib/basc (an installation).
#pragma once

#include <string>
#include <vector>

struct Toolchain {
  std::string compiler;
  std::vector<std::string> compile_flags;
  std::vector<std::string> include_directories;
  std::vector<std::string> libraries;   // the run-time's archives, in link order
  std::vector<std::string> link_flags;  // the system libraries the run-time needs
  std::string text;                     // the whole configuration, for the cache key
};

// Finds and reads the configuration for the basc at `basc_path`; false with `error` set.
bool toolchain_load(const std::string& basc_path, Toolchain* toolchain, std::string* error);

// Compiles and links the C++ file at `cpp_path` into `output`. The compiler's messages go
// to `messages`. Runs the compiler directly (no shell). True on success.
bool toolchain_build(const Toolchain& toolchain, const std::string& cpp_path, const std::string& output,
                     std::string* messages);

// Runs `argv` as a child process with its standard streams, waits, and returns its exit
// status (128 + the signal when a signal ended it); -1 when it could not start. With
// `messages`, its standard output and error are captured there instead.
int run_process(const std::vector<std::string>& argv, std::string* messages);
