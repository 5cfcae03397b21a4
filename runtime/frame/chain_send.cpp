// CHAIN's sending side, and RUN "program": finds the program to start, writes the hand-over
// file of this screen into its folder (with, after the terminator, what else goes across:
// the keys typed ahead and the COMMON values), and asks for the shutdown, which replaces
// this process with the new program instead of ending it.
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/terminal/terminal.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ChainCommonBytes;

namespace {

// The program that replaces this one, and its arguments (argv, its path first). Written by
// the program thread before it asks for the close (CloseRequest, release); read by the
// shutdown on MainLoopThread after the program thread has parked (ThreadsDone, acquire).
std::string ExecPath;
std::vector<std::string> ExecArguments;
bool ExecAsked = false;
// The hand-over file, removed when the new program cannot be started after all.
std::string HandOverPath;

// The page number whose slot is `slot`, or 0 when no page is.
int32_t page_number_of(int32_t slot) {
  for (int32_t page = 0; page < PageTable.length; ++page)
    if (PageTable.slots[page] == slot) return page;
  return 0;
}

void page_append(std::string& bytes, int32_t page) {
  const ImageRecord* r = image_record(PageTable.slots[page]);
  chain_word_append(bytes, CHAIN_TAG_PAGE);
  chain_word_append(bytes, page);
  bytes.append(reinterpret_cast<const char*>(image_data(r)), size_t(r->width) * r->height * r->bytes_per_pixel);
  bytes.append(reinterpret_cast<const char*>(r), IMAGE_RECORD_SIZE);
}

bool is_program(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The compiled program a CHAIN or RUN names: the name as given, else without a ".BAS" (in
// any case), as given or in lower case, as basc names what it builds. "" when none exists.
std::string program_path_of(const std::string& target) {
  const size_t separator = target.find_last_of("/\\");
  const std::string folder = separator == std::string::npos ? "" : target.substr(0, separator + 1);
  const std::string name = separator == std::string::npos ? target : target.substr(separator + 1);
  std::string stem = name;
  if (stem.size() > 4 && lower(stem.substr(stem.size() - 4)) == ".bas") stem.resize(stem.size() - 4);
  for (const std::string& candidate : {name, stem, lower(stem)})
    if (!candidate.empty() && is_program(folder + candidate)) return folder + candidate;
  return {};
}

std::string current_directory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// A path made absolute against the working directory, so that the new program, which
// starts in its own folder, finds the same place.
std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return current_directory() + "/" + path;
}

std::string folder_of(const std::string& path) {
  const size_t separator = path.find_last_of('/');
  return separator == std::string::npos ? "." : separator == 0 ? "/" : path.substr(0, separator);
}

// The error number of a failed write of the hand-over file.
int32_t write_error_of(int os_error) {
  switch (os_error) {
    case ENOSPC: case EDQUOT: case EFBIG: return 61;
    case EACCES: case EPERM: case EROFS: return 70;
    case ENOENT: case ENOTDIR: return 76;
    default: return 75;
  }
}

bool bytes_write(const std::string& path, const std::string& bytes, int* os_error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *os_error = errno;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *os_error = n < 0 ? errno : ENOSPC;
      close(fd);
      unlink(path.c_str());
      return false;
    }
    done += size_t(n);
  }
  if (close(fd) != 0) {
    *os_error = errno;
    unlink(path.c_str());
    return false;
  }
  return true;
}

// What goes across beside the screen: the keys in the BIOS buffer, the keys the pipe's
// reader had read but not typed, and the COMMON values.
std::string carried_bytes(const std::vector<KeyPair>& buffered, const std::vector<TerminalKey>& waiting) {
  std::string bytes;
  chain_word_append(bytes, CHAIN_TAG_CARRIED);
  chain_word_append(bytes, int32_t(buffered.size()));
  for (KeyPair key : buffered) {
    bytes += char(key.character);
    bytes += char(key.scan);
  }
  chain_word_append(bytes, int32_t(waiting.size()));
  for (TerminalKey key : waiting) {
    chain_word_append(bytes, key.code);
    chain_word_append(bytes, key.modifier);
  }
  chain_word_append(bytes, int32_t(ChainCommonBytes.size()));
  bytes += ChainCommonBytes;
  return bytes;
}

}  // namespace

std::string chain_file_name(double timer_seconds) {
  double fraction = timer_seconds - std::floor(timer_seconds);
  int digits = int(std::nearbyint(fraction * 999.0));  // ties to even
  if (digits <= 99) digits = 100;
  return "chain" + std::to_string(digits) + ".tmp";
}

std::string chain_command_line(const std::string& arguments, const std::string& file_name) {
  std::string tail = std::string(CHAIN_MARKER) + file_name;
  return arguments.empty() ? tail : arguments + " " + tail;
}

std::string chain_directory(const std::string& target_path, const std::string& current_directory) {
  size_t separator = target_path.find_last_of("/\\");
  std::string folder =
      separator == std::string::npos ? current_directory : target_path.substr(0, separator + 1);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

void chain_word_append(std::string& bytes, int32_t word) {
  auto w = uint32_t(word);
  for (int shift = 0; shift < 32; shift += 8) bytes += char((w >> shift) & 0xFF);
}

std::string chain_screen_bytes() {
  std::string bytes;
  const ImageRecord* first = image_record(PageTable.slots[0]);
  if (!ScreenIsImage) {
    chain_word_append(bytes, CHAIN_TAG_DOS_SCREEN);
    chain_word_append(bytes, first->mode);
    if (first->is_text) {
      chain_word_append(bytes, CHAIN_TAG_TEXT_SIZE);
      chain_word_append(bytes, first->width);
      chain_word_append(bytes, first->height);
    }
  } else {
    chain_word_append(bytes, CHAIN_TAG_IMAGE_SCREEN);
    chain_word_append(bytes, first->mode);
    chain_word_append(bytes, first->width);
    chain_word_append(bytes, first->height);
  }
  if (first->font <= 31) {
    chain_word_append(bytes, CHAIN_TAG_FONT);
    chain_word_append(bytes, first->font);
  }
  // Every page by increasing number, the one being written to last.
  int32_t written_to = -1;
  for (int32_t page = 0; page < PageTable.length; ++page) {
    if (PageTable.slots[page] == 0) continue;
    if (PageTable.slots[page] == WritePage.slot) {
      written_to = page;
      continue;
    }
    page_append(bytes, page);
  }
  if (written_to >= 0) page_append(bytes, written_to);
  chain_word_append(bytes, CHAIN_TAG_PAGES_SHOWN);
  chain_word_append(bytes, page_number_of(WritePage.slot));
  chain_word_append(bytes, page_number_of(load_acquire(DisplayPage.slot)));
  if (first->bytes_per_pixel != 4) {
    chain_word_append(bytes, CHAIN_TAG_PALETTE);
    const uint32_t* palette = image_palette(first);
    for (int32_t i = 0; i < 256; ++i) chain_word_append(bytes, int32_t((palette ? palette[i] : 0) | 0xFF000000u));
  }
  chain_word_append(bytes, CHAIN_TAG_END);
  return bytes;
}

std::string chain_file_bytes(const std::string& directory) {
  std::string bytes;
  chain_word_append(bytes, CHAIN_FORMAT);
  chain_word_append(bytes, int32_t(directory.size()));
  bytes += directory;
  bytes += chain_screen_bytes();
  chain_word_append(bytes, 0);
  return bytes;
}

void chain_statement(const BasicString* target, int32_t carry_common) {
  assert_on_program_thread();
  if (error_pending()) return;
  const std::string given(reinterpret_cast<const char*>(target->chars), size_t(target->length));
  const std::string program = given.find('\0') == std::string::npos ? program_path_of(given) : std::string();
  if (program.empty()) {
    error_raise(53);  // File not found
    return;
  }
  const std::string path = absolute(program);
  const std::string directory = chain_directory(absolute(given), current_directory());
  const std::string name = chain_file_name(timer_double(0.001));
  const std::string hand_over = folder_of(path) + "/" + name;

  // Every key typed so far goes across: the reader stops first, so none comes after.
  std::vector<TerminalKey> waiting = pipe_keys_stop();
  std::vector<KeyPair> buffered;
  for (KeyPair key; key_take(&key);) buffered.push_back(key);
  if (!carry_common) ChainCommonBytes.clear();
  int os_error = 0;
  if (!bytes_write(hand_over, chain_file_bytes(directory) + carried_bytes(buffered, waiting), &os_error)) {
    for (KeyPair key : buffered) key_pair_put(key);
    pipe_keys_restart(waiting);
    ChainCommonBytes.clear();
    error_raise(write_error_of(os_error));
    return;
  }
  ChainCommonBytes.clear();

  // This program ends as SYSTEM ends it; the shutdown then starts the new one.
  file_close(0, 0);
  ExecPath = path;
  const std::string arguments(reinterpret_cast<const char*>(CommandLine->chars), size_t(CommandLine->length));
  ExecArguments = {path};
  if (!arguments.empty()) ExecArguments.push_back(arguments);
  ExecArguments.push_back(std::string(CHAIN_MARKER) + name);
  HandOverPath = hand_over;
  ExecAsked = true;
  store_release(ExitTrapEnabled, 0);
  store_release(CloseRequest, 1);
  park_program_thread();
}

void chain_exec_if_asked() {
  if (!ExecAsked) return;
  // The new program starts in its own folder and moves to the handed-over directory: a
  // start folder given to this one must not hold it elsewhere.
  platform_exec(ExecPath, ExecArguments, "CSILLAG_START_FOLDER");
  const std::string message = "CHAIN: " + ExecPath + ": " + std::strerror(errno) + "\n";
  platform_write_all(STDERR_FILENO, message.data(), message.size());
  unlink(HandOverPath.c_str());
  platform_exit(1);
}
