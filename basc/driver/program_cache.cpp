// Building into place and the cache of --run.
#include "basc/driver/program_cache.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder only this user can enter, made by mkdtemp with a unique name; `path` stays empty
// when that fails, which program_build checks. The destructor unlinks the two files program_build
// puts there, then removes the folder; after the executable is renamed away only the C++ file is
// left.
struct TemporaryFolder {
  std::string path;
  TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/basc.XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-ended copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data())) path = buffer.data();
  }
  ~TemporaryFolder() {
    if (path.empty()) return;
    for (const char* name : {"/program.cpp", "/program"}) unlink((path + name).c_str());
    rmdir(path.c_str());
  }
};

bool file_write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A 64-bit FNV-1a hash, as 16 hexadecimal digits.
std::string hash_text(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (char ch : text) {
    // Each byte as unsigned, so a byte above 127 hashes alike whether char is signed or not.
    h ^= uint8_t(ch);
    h *= 1099511628211ull;
  }
  char buffer[17];
  // Zero-padded to exactly 16 digits; the buffer holds them and the NUL.
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
  return buffer;
}

bool folder_make(const std::string& path) {
  // An existing entry counts as made, so making a folder twice is not an error.
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  return false;
}

// Makes every ancestor first, as mkdir -p does: for /a/b/c it makes /a, /a/b and then /a/b/c;
// starting at 1 skips the root's own slash.
bool folders_make(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/' && !folder_make(path.substr(0, i))) return false;
  return folder_make(path);
}

// Only absolute values of XDG_CACHE_HOME and HOME count; the last fallback carries the user id so
// users do not share one cache in /tmp.
std::string cache_root() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/basc";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.cache/basc";
  return "/tmp/basc-cache-" + std::to_string(getuid());
}

std::string absolute_folder_of(const std::string& source) {
  char resolved[PATH_MAX];
  // realpath resolves relative parts and links; on failure the empty result tells the caller to
  // set nothing.
  if (!realpath(source.c_str(), resolved)) return "";
  std::string path = resolved;
  auto slash = path.find_last_of('/');
  // A source directly in the root has its slash at 0 and gives /.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name(const std::string& source) {
  // The last path part without its suffix: dir/PROG.bas gives PROG, a name whose only dot leads,
  // such as .bas, keeps it, and an empty name becomes program.
  std::string name = source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/') + 1);
  auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name.empty() ? "program" : name;
}

}  // namespace

bool program_build(const Toolchain& toolchain, const std::string& cpp, const std::string& output) {
  TemporaryFolder folder;
  if (folder.path.empty()) {
    std::fprintf(stderr, "basc: error: cannot make a temporary folder: %s\n", std::strerror(errno));
    return false;
  }
  const std::string cpp_path = folder.path + "/program.cpp";
  const std::string built = folder.path + "/program";
  if (!file_write(cpp_path, cpp)) {
    std::fprintf(stderr, "basc: error: cannot write %s: %s\n", cpp_path.c_str(), std::strerror(errno));
    return false;
  }
  std::string messages;
  if (!toolchain_build(toolchain, cpp_path, built, &messages)) {
    std::fprintf(stderr,
                 "basc: internal error: the C++ compiler rejected the generated code; this is a fault of basc.\n"
                 "Please report it with the BASIC program. The compiler said:\n%s",
                 messages.c_str());
    return false;
  }
  // Moved into place whole (or copied, across file systems), so that a reader never sees half
  // an executable.
  if (rename(built.c_str(), output.c_str()) == 0) return true;
  std::string staged = output + ".basc-new";
  std::vector<std::string> copy{"cp", built, staged};
  // cp runs without captured output, so its own messages reach stderr.
  if (run_process(copy, nullptr) != 0 || rename(staged.c_str(), output.c_str()) != 0) {
    unlink(staged.c_str());
    std::fprintf(stderr, "basc: error: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

int program_cache_run(const Toolchain& toolchain, const std::string& source, const std::string& cpp,
                      const std::string& version, const std::vector<std::string>& arguments) {
  // The newlines keep the three parts apart in the hashed text; a change to basc's version, the
  // configuration's text or the generated C++ gives a different folder.
  const std::string key = hash_text(version + "\n" + toolchain.text + "\n" + cpp);
  const std::string folder = cache_root() + "/" + key;
  const std::string executable = folder + "/" + base_name(source);
  struct stat st {};
  // Only existence is tested: an executable already in place is run without rebuilding, and
  // program_build puts it there only whole.
  if (stat(executable.c_str(), &st) != 0) {
    if (!folders_make(folder)) {
      std::fprintf(stderr, "basc: error: cannot make the cache folder %s: %s\n", folder.c_str(), std::strerror(errno));
      return 1;
    }
    if (!program_build(toolchain, cpp, executable)) return 1;
  }
  // The program starts in its source's folder, as it would beside its source.
  const std::string start = absolute_folder_of(source);
  if (!start.empty()) setenv("CSILLAG_START_FOLDER", start.c_str(), 1);
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  // execv takes non-const pointers but does not change the strings; `argv` outlives the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // On success the program replaces basc, so its exit status is the one the caller sees; the lines
  // after run only when execv failed.
  execv(executable.c_str(), args.data());
  std::fprintf(stderr, "basc: error: cannot run %s: %s\n", executable.c_str(), std::strerror(errno));
  return 1;
}
