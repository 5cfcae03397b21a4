// basc: compiles a BASIC program into a native program on the run-time.
//   basc PROG.bas              writes the executable PROG beside the source
//   basc PROG.bas -o PATH      writes it at PATH
//   basc --run PROG.bas ARGS   compiles into a cache and runs it; ARGS become COMMAND$
//   basc --emit-cpp PROG.bas   prints the C++ (or writes it with -o)
//   basc --list PROG.bas       prints the program as text (a saved tokenised or protected one too)
#include "basc/driver/front_end.h"
#include "basc/driver/program_cache.h"
#include "basc/driver/toolchain.h"
#include "basc/source/tokenised.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The checked program goes with the process, which ends soon after it is compiled: held
// here (where any file could read it, so the store stays) it is not freed node by node, and
// not taken for lost by a leak checker either.
CheckedProgram* TreeKeptToTheEnd = nullptr;

namespace {

// Printed by --version and passed to program_cache_run, where it is part of the cache key, so an
// executable cached by one version is never run by another.
constexpr const char* VERSION = "0.1.0";

constexpr const char* USAGE =
    "usage: basc [options] PROG.bas\n"
    "       basc [options] --run PROG.bas [ARGUMENTS...]\n"
    "\n"
    "Compiles a GW-BASIC or QBasic program into a native program. The program opens a window\n"
    "when a display can be opened, else runs in the terminal, else through standard input\n"
    "and output (CSILLAG_SCREEN=window|terminal|pipe chooses).\n"
    "\n"
    "options:\n"
    "  -o PATH          write the executable (or the C++ with --emit-cpp) to PATH\n"
    "                   (default: PROG beside the source)\n"
    "  --run            compile into a cache and run; the arguments after the source become\n"
    "                   COMMAND$\n"
    "  --emit-cpp       print the generated C++ instead of building\n"
    "  --list           print the program as UTF-8 text instead of building (for a program\n"
    "                   saved in GW-BASIC's tokenised or protected form, its text as LIST\n"
    "                   shows it)\n"
    "  --dialect=gw     GW-BASIC's RND and RANDOMIZE, and its messages for overflow and\n"
    "                   division by zero (default: qbasic)\n"
    "  --help           show this text\n"
    "  --version        show basc's version\n";

// Filled by main's argument loop; an empty `source` or `output` means none was given, and
// `arguments` fills only in --run mode.
struct Options {
  std::string source;
  std::string output;
  bool run = false;
  bool emit_cpp = false;
  bool list = false;
  Dialect dialect = Dialect::QBASIC;
  std::vector<std::string> arguments;  // --run: the program's own
};

// Returns 1 so that main can return it as the exit status in one statement.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "basc: error: %s\n(basc --help shows the usage)\n", message.c_str());
  return 1;
}

// Appends the whole file to `bytes`, 64 KiB at a time, in binary mode so a tokenised program's
// bytes stay as they are; false with `error` set when it cannot be opened or a read fails.
bool file_read(const std::string& path, std::string* bytes, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->append(buffer, n);
  // Asked before fclose, after which the stream can no longer be queried; fread returning 0 alone
  // does not tell end of file from a fault.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) *error = "read error";
  return !failed;
}

// True only when every byte went out and fclose succeeded; fclose always runs and counts because
// buffered data is written then, so a full disk may show only there.
bool file_write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// PROG.bas -> PROG, beside it.
std::string default_output(const std::string& source) {
  const auto slash = source.find_last_of('/');
  const auto dot = source.find_last_of('.');
  // The dot must lie in the last path part and not begin it: dir/PROG.bas gives dir/PROG, while
  // dir.x/PROG, .bas and dir/.rc have no suffix to strip and get .out appended, so the result
  // never equals the source.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot > (slash == std::string::npos ? 0 : slash + 1))
    return source.substr(0, dot);
  return source + ".out";
}

// The path of the running basc from the Linux /proc link, which holds even when basc was started
// through PATH; argv[0] is the fallback when the link cannot be read. toolchain_load looks for its
// configuration beside this path.
std::string self_path(const char* argv0) {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink does not end the buffer with a NUL, so the string is built from the count it returns.
  if (n > 0) return std::string(buffer, size_t(n));
  return argv0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Once both the source and --run have been seen, every later argument, even one like --help,
    // is the program's; an argument before --run is still taken as basc's own.
    if (!o.source.empty() && o.run) {
      o.arguments.push_back(a);  // everything after the source belongs to the program
      continue;
    }
    if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("basc %s\n", VERSION);
      return 0;
    }
    if (a == "--run") o.run = true;
    else if (a == "--emit-cpp") o.emit_cpp = true;
    else if (a == "--list") o.list = true;
    else if (a == "--dialect=gw") o.dialect = Dialect::GW;
    else if (a == "--dialect=qbasic") o.dialect = Dialect::QBASIC;
    else if (a == "-o") {
      if (i + 1 >= argc) return usage_error("-o needs a path");
      o.output = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option " + a);
    } else if (o.source.empty()) {
      o.source = a;
    } else {
      return usage_error("more than one source file (" + o.source + ", " + a + ")");
    }
  }
  // Conflicts are checked after the loop, so the order of the options does not matter.
  if (o.source.empty()) return usage_error("no source file");
  if (o.run && o.emit_cpp) return usage_error("--run and --emit-cpp exclude each other");
  if (o.run && !o.output.empty()) return usage_error("--run and -o exclude each other");
  if (o.list && (o.run || o.emit_cpp)) return usage_error("--list excludes --run and --emit-cpp");

  std::string bytes, error;
  if (!file_read(o.source, &bytes, &error)) {
    std::fprintf(stderr, "basc: error: cannot read %s: %s\n", o.source.c_str(), error.c_str());
    return 1;
  }
  // --list stops before parsing: it converts the bytes as compile_source does and writes each
  // display line with a newline; a short write to standard output gives exit status 1.
  if (o.list) {
    SourceText text;
    if (tokenised_is(bytes)) {
      std::string plain;
      if (!tokenised_to_text(bytes, &plain, &error)) {
        std::fprintf(stderr, "basc: error: %s: %s\n", o.source.c_str(), error.c_str());
        return 1;
      }
      text = source_from_cp437(o.source, plain);
    } else {
      text = source_from_bytes(o.source, bytes);
    }
    std::string listing;
    for (const std::string& line : text.display) listing += line + "\n";
    if (o.output.empty()) return std::fwrite(listing.data(), 1, listing.size(), stdout) == listing.size() ? 0 : 1;
    if (!file_write(o.output, listing)) {
      std::fprintf(stderr, "basc: error: cannot write %s: %s\n", o.output.c_str(), std::strerror(errno));
      return 1;
    }
    return 0;
  }
  Compilation c = compile_source(o.source, bytes, o.dialect);
  // Done before any return below, so every path out of main keeps the program.
  TreeKeptToTheEnd = c.program.release();
  // Printed whether or not the compilation succeeded.
  diagnostics_print(c.diagnostics, c.source, stderr);
  if (!c.ok) return 1;

  // --emit-cpp needs no toolchain, so it is served before toolchain_load and works where no C++
  // compiler is configured.
  if (o.emit_cpp) {
    if (o.output.empty()) {
      std::fwrite(c.cpp.data(), 1, c.cpp.size(), stdout);
      return 0;
    }
    if (!file_write(o.output, c.cpp)) {
      std::fprintf(stderr, "basc: error: cannot write %s: %s\n", o.output.c_str(), std::strerror(errno));
      return 1;
    }
    return 0;
  }

  Toolchain toolchain;
  if (!toolchain_load(self_path(argv[0]), &toolchain, &error)) {
    std::fprintf(stderr, "basc: error: %s\n", error.c_str());
    return 1;
  }
  // On success program_cache_run replaces this process with the program, so it returns only on
  // failure.
  if (o.run) return program_cache_run(toolchain, o.source, c.cpp, VERSION, o.arguments);

  const std::string output = o.output.empty() ? default_output(o.source) : o.output;
  // Compared as text, so it catches -o naming the source as written; default_output alone never
  // yields the source's name.
  if (output == o.source) return usage_error("the executable would replace the source; name it with -o");
  return program_build(toolchain, c.cpp, output) ? 0 : 1;
}
