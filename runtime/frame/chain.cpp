// CHAIN reception: recognises the hand-over marker at the end of the command line, reads
// the hand-over file (the sender's directory, then the screen state in chain_restore.cpp),
// deletes it, moves to that directory and takes the marker off COMMAND$.
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/chain_internal.h"
#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/strings/strings.h"
#include "runtime/terminal/terminal.h"
#include "runtime/util/thread_owner.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Where the hand-over file name sits in a command line of `length` characters (1-based,
// as MID$ counts): "chain" at length - 11, the three digits at length - 6.
constexpr int32_t NAME_LENGTH = 12;
constexpr char MARKER_AND_CHAIN[] = "(unique-tag:=/@*$+-)chain";
constexpr int32_t MARKER_AND_CHAIN_LENGTH = sizeof MARKER_AND_CHAIN - 1;
static_assert(MARKER_AND_CHAIN_LENGTH == 25 && sizeof CHAIN_MARKER - 1 + NAME_LENGTH == CHAIN_TAIL_LENGTH);

// MID$(COMMAND$, start, count). Each use takes a fresh COMMAND$: the substring functions
// may change a temporary operand in place.
BasicString* command_mid(int32_t start, int32_t count) {
  return string_mid(string_command_line(), start, count, 1);
}

bool text_equal(BasicString* s, const char* text, int32_t length) {
  return string_equal(s, string_from_bytes(text, length)) != BASIC_FALSE;
}

// True when COMMAND$ ends in the marker and a hand-over file name whose number is three
// decimal digits. Anything else in those three places (a wildcard, say) is no hand-over:
// the name goes to KILL, which would take it as a pattern and delete other files.
bool hand_over_announced() {
  int32_t length = CommandLine ? CommandLine->length : 0;
  if (length < CHAIN_TAIL_LENGTH) return false;
  if (!text_equal(string_right(string_command_line(), 4), ".tmp", 4)) return false;
  if (!text_equal(command_mid(length - 31, MARKER_AND_CHAIN_LENGTH), MARKER_AND_CHAIN,
                  MARKER_AND_CHAIN_LENGTH))
    return false;
  const BasicString* digits = command_mid(length - 6, 3);
  for (int32_t i = 0; i < 3; ++i)
    if (digits->chars[i] < '0' || digits->chars[i] > '9') return false;
  return true;
}

// GET #file_number of one 32-bit little-endian word (0 when nothing could be read).
int32_t word_get(int32_t file_number) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  MemoryBlock block{};
  memory_block_set(&block, bytes, 4);
  file_get(file_number, 0, &block, 0);
  return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                 uint32_t(bytes[3]) << 24);
}

uint32_t word_at(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// What a sender of this run-time carries after the terminator: the keys typed ahead, put
// back in order, and the COMMON values, kept for the program's COMMON list. Anything short
// or out of bounds ends the reading there; what came before it stands.
void carried_receive(int32_t file_number, std::vector<TerminalKey>& waiting) {
  const int64_t total = file_length(file_number);
  const int64_t at = file_seek_get(file_number) - 1;
  if (total <= at || total - at > (int64_t(1) << 30)) return;
  std::string bytes(size_t(total - at), '\0');
  file_read_at(file_number, -1, bytes.data(), int64_t(bytes.size()));
  size_t p = 0;
  auto word = [&](uint32_t& w) {
    if (bytes.size() - p < 4) return false;
    w = word_at(bytes, p);
    p += 4;
    return true;
  };
  uint32_t tag = 0, count = 0;
  if (!word(tag) || tag != uint32_t(CHAIN_TAG_CARRIED) || !word(count)) return;
  if (count > (bytes.size() - p) / 2) return;
  for (uint32_t i = 0; i < count; ++i, p += 2)
    key_pair_put(KeyPair{uint8_t(bytes[p]), uint8_t(bytes[p + 1])});
  if (!word(count) || count > (bytes.size() - p) / 8) return;
  for (uint32_t i = 0; i < count; ++i, p += 8)
    waiting.push_back(TerminalKey{int32_t(word_at(bytes, p)), int32_t(word_at(bytes, p + 4))});
  if (!word(count) || count > bytes.size() - p) return;
  ChainCommonBytes.assign(bytes, p, count);
}

}  // namespace

bool chain_announced_in(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  const size_t length = line.size();
  if (length < size_t(CHAIN_TAIL_LENGTH)) return false;
  if (line.compare(length - 4, 4, ".tmp") != 0) return false;
  if (line.compare(length - 32, size_t(MARKER_AND_CHAIN_LENGTH), MARKER_AND_CHAIN) != 0) return false;
  for (size_t i = length - 7; i < length - 4; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

void chain_receive() {
  assert_on_program_thread();
  uint32_t mark = string_temporary_mark();
  if (!hand_over_announced()) {
    string_release_temporaries(mark, 0);
    return;
  }
  int32_t length = CommandLine->length;
  // The name has no folder: the file is looked for in the working directory, which
  // start-up made the program's own folder. It stays for KILL until the sweep below.
  BasicString* name = command_mid(length - 11, NAME_LENGTH);
  int32_t file_number = file_freefile();
  file_open(name, FILE_MODE_BINARY, FILE_ACCESS_NONE, FILE_LOCK_NONE, file_number, 0, 0);

  word_get(file_number);  // the format number, not checked
  // A directory that does not fit the buffer (with its terminating zero) is no sender's:
  // neither it nor the screen state after it is read, but the file is still deleted.
  uint32_t directory_length = uint32_t(word_get(file_number));
  bool directory_fits = directory_length < uint32_t(CHAIN_DIRECTORY_BUFFER);
  char directory[CHAIN_DIRECTORY_BUFFER];
  std::memset(directory, 0, sizeof directory);
  if (directory_fits) {
    MemoryBlock block{};
    memory_block_set(&block, directory, int32_t(directory_length));
    file_get(file_number, 0, &block, 0);
    directory[directory_length] = 0;
    chain_screen_restore(file_number);
  }
  word_get(file_number);  // the terminator, not checked
  std::vector<TerminalKey> waiting;
  ChainCommonBytes.clear();
  if (directory_fits && !error_pending()) carried_receive(file_number, waiting);
  pipe_keys_receive(waiting);
  file_close(file_number, 1);
  file_kill(name);

  // These two happen even when an error is pending: the program runs on in the sender's
  // directory (when it exists) and never sees the marker in COMMAND$.
  if (directory[0] != 0) platform_change_directory(directory);  // a failure is ignored
  int32_t kept = length - CHAIN_TAIL_LENGTH;
  if (kept > 0) kept -= 1;  // the space in front of the marker
  string_assign(CommandLine, string_left(string_command_line(), kept));
  string_release_temporaries(mark, 0);
}
