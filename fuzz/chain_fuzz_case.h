// One run of CHAIN reception over an arbitrary input, shared by the libFuzzer target and the
// seeded random test: the input becomes a command line and a hand-over file in a temporary
// folder, the screen starts fresh, and after the reception and some output on the restored
// screen every rule that keeps writes inside the pages is checked. Between runs the working
// directory is the one the process started in, and the folder goes when the process ends.
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/chain_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#include <signal.h>
#include <unistd.h>

namespace chain_fuzz {

constexpr char HAND_OVER_NAME[] = "chain123.tmp";
// Looks like a hand-over file but has no number: no command line may ever delete it.
constexpr char DECOY_NAME[] = "chainabc.tmp";
// Pages a file asks for stay small, so a run never needs much memory (the sizes up to the
// record's limits are covered by the table tests).
constexpr int64_t PAGE_BYTES_LIMIT = 65536;

// The emulated memory that holds screens: mode-13 pixels and the text pages.
constexpr size_t MODE13_START = 0xA0000, MODE13_END = 0xA0000 + 64000;
constexpr size_t TEXT_START = 0xB8000, TEXT_END = 0xB8000 + 65536;

constexpr char FOLDER_PREFIX[] = "chain_fuzz_";

// The temporary folder every run works in, one per process.
inline std::filesystem::path& folder() {
  static std::filesystem::path path;
  return path;
}

// The working directory as the process found it, taken before the first input. Every run
// returns to it, so that the relative paths a fuzzer was given (its corpus, where crash
// inputs go) name the same places after a run as before it, whatever directory the
// reception moved to.
inline std::filesystem::path& origin() {
  static std::filesystem::path path;
  return path;
}

inline bool& started() {
  static bool flag = false;
  return flag;
}

inline void finish();

// Folders of earlier processes that ended without their exit handler (a sanitizer that
// finds a fault ends the process at once): taken away once no process of that number runs.
inline void stale_folders_sweep() {
  std::error_code ignored;
  const std::string prefix = FOLDER_PREFIX;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string number = name.substr(prefix.size());
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (kill(pid_t(std::stol(number)), 0) == 0 || errno != ESRCH) continue;  // still there
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// Before the first run (and again after finish): string memory, the origin, a fresh
// temporary folder with the decoy file (removed when the process exits), the limit.
inline void start() {
  if (started()) return;
  started() = true;
  if (!CommandLine) string_startup(0, nullptr);
  origin() = std::filesystem::current_path();
  stale_folders_sweep();
  folder() = std::filesystem::temp_directory_path() / (FOLDER_PREFIX + std::to_string(getpid()));
  std::filesystem::create_directories(folder());
  testkit::chain_file_write((folder() / DECOY_NAME).string(), "decoy");
  ChainPageBytesLimit = PAGE_BYTES_LIMIT;
  static bool exit_handler = false;
  if (!exit_handler) std::atexit(finish);
  exit_handler = true;
}

// Back to the origin, and the temporary folder removed. Also before a deliberate crash:
// libFuzzer's crash handler ends the process without exit handlers.
inline void finish() {
  if (!started()) return;
  started() = false;
  std::error_code ignored;
  std::filesystem::current_path(origin(), ignored);
  std::filesystem::remove_all(folder(), ignored);
}

// What one input asks for. Selector bytes below 0xC0 give a command line announcing
// HAND_OVER_NAME behind one of four argument prefixes; from 0xC0 the next (selector & 63)
// bytes are the command line as they stand. The rest of the input is the file.
struct Input {
  std::string command_line;
  std::string file;
  bool announced;
};

inline Input input_decode(const uint8_t* data, size_t size) {
  if (size == 0) return {"", "", false};
  const char* rest = reinterpret_cast<const char*>(data) + 1;
  size_t left = size - 1;
  if (data[0] >= 0xC0) {
    size_t n = std::min<size_t>(data[0] & 63, left);
    return {std::string(rest, n), std::string(rest + n, left - n), false};
  }
  static const char* const PREFIXES[] = {"", "x ", "one two ", "x"};
  std::string line = std::string(PREFIXES[data[0] & 3]) + CHAIN_MARKER + HAND_OVER_NAME;
  return {line, std::string(rest, left), true};
}

// COMMAND$ after a reception: the marker, the name and one more character are gone.
inline std::string command_line_after(const std::string& line) {
  size_t kept = line.size() - size_t(CHAIN_TAIL_LENGTH);
  return line.substr(0, kept > 0 ? kept - 1 : 0);
}

inline std::string command_line_text() {
  return std::string(reinterpret_cast<const char*>(CommandLine->chars), size_t(CommandLine->length));
}

inline void command_line_set(const std::string& line) {
  string_assign(CommandLine, string_from_bytes(line.data(), int32_t(line.size())));
}

// The state every run starts from: no error, no open file, the start-up screen.
inline void reset() {
  std::filesystem::current_path(folder());
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  file_close(0, 0);
  fault_disarm(ImageMemoryFault);
  screen_startup();
}

// Removes what failed runs left behind (files a pending error kept from being deleted).
inline void folder_sweep() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored))
    if (entry.path().filename() != DECOY_NAME) std::filesystem::remove_all(entry.path(), ignored);
}

// First byte of DosMemory outside [skip_start, skip_end) (and, unless `screens_too`,
// outside the screen areas) that differs from `before`, or -1.
inline int64_t dos_memory_changed(const std::vector<uint8_t>& before, size_t skip_start,
                                  size_t skip_end, bool screens_too) {
  std::vector<std::pair<size_t, size_t>> skipped = {{skip_start, skip_end}};
  if (!screens_too) {
    skipped.push_back({MODE13_START, MODE13_END});
    skipped.push_back({TEXT_START, TEXT_END});
  }
  std::sort(skipped.begin(), skipped.end());
  size_t from = 0;
  auto compare = [&](size_t to) -> int64_t {
    if (to > from && std::memcmp(DosMemory + from, before.data() + from, to - from) != 0)
      for (size_t i = from; i < to; ++i)
        if (DosMemory[i] != before[i]) return int64_t(i);
    return -1;
  };
  for (const auto& [start, end] : skipped) {
    if (int64_t at = compare(std::max(from, start)); at >= 0) return at;
    from = std::max(from, end);
  }
  return compare(DOS_MEMORY_SIZE);
}

// A record's settings fit its own page: "" or what does not.
inline std::string record_in_range(const ImageRecord* r) {
  if (!font_is_builtin(r->font)) return "font " + std::to_string(r->font);
  int32_t fw = font_cell_width(r->font), fh = font_cell_height(r->font);
  int32_t columns = std::max(1, r->is_text || fw == 0 ? r->width : r->width / fw);
  int32_t rows = std::max(1, r->is_text || fh == 0 ? r->height : r->height / fh);
  if (r->view_top < 1 || r->view_top > r->view_bottom || r->view_bottom > rows)
    return "scrolling window " + std::to_string(r->view_top) + " to " + std::to_string(r->view_bottom);
  if (r->cursor_column < 1 || r->cursor_column > columns || r->cursor_row < 1 || r->cursor_row > rows)
    return "cursor " + std::to_string(r->cursor_column) + ", " + std::to_string(r->cursor_row);
  if (r->pending_newline > 2 || r->print_mode < 1 || r->print_mode > 3) return "print state";
  if (r->is_text ? (r->foreground > 31 || r->background > 7)
                 : (r->bytes_per_pixel == 1 && (r->foreground > r->colour_mask || r->background > r->colour_mask)))
    return "colours";
  if (r->view_x1 < 0 || r->view_x1 > r->view_x2 || r->view_x2 >= r->width || r->view_y1 < 0 ||
      r->view_y1 > r->view_y2 || r->view_y2 >= r->height)
    return "graphics viewport";
  return "";
}

// Output on the WritePage as a program would send it after the reception. No TAB: on a
// pixel surface of fewer than 8 text columns PRINT's TAB never reaches its stop.
inline void output_after() {
  static const char TEXT[] =
      "The quick brown fox jumps over the lazy dog 0123456789\r\n\x1c\x1d\x1e\x1f"
      "\x0b\x0c line that is long enough to wrap on a forty column screen and more";
  auto print = [](bool newline) {
    print_text(reinterpret_cast<const uint8_t*>(TEXT), int32_t(sizeof TEXT - 1), newline);
  };
  for (int i = 0; i < 3; ++i) print(true);
  print(false);
  cls(0, 0, 0);
  print(false);
  cls(2, 0, 1);
  print(true);
  view_print(0, 0, false);
  for (int i = 0; i < 2; ++i) print(true);
  cls(1, 0, 1);
}

// One input, in the temporary folder (reset moves there; the reception may move anywhere).
inline std::string run_in_folder(const uint8_t* data, size_t size) {
  Input input = input_decode(data, size);
  reset();
  if (!testkit::chain_file_write(HAND_OVER_NAME, input.file)) return "cannot write the hand-over file";
  command_line_set(input.command_line);
  static std::vector<uint8_t> before(DOS_MEMORY_SIZE);
  std::memcpy(before.data(), DosMemory, DOS_MEMORY_SIZE);

  chain_receive();
  bool error = error_pending();
  std::filesystem::current_path(folder());

  std::string broken;
  if (!std::filesystem::exists(DECOY_NAME)) broken = "the decoy file was deleted";
  else if (input.announced && command_line_text() != command_line_after(input.command_line))
    broken = "COMMAND$ is \"" + command_line_text() + "\"";
  else if (input.announced && !error && std::filesystem::exists(HAND_OVER_NAME))
    broken = "the hand-over file is still there";
  else if (int64_t at = dos_memory_changed(before, 0, 0, false); at >= 0)
    broken = "emulated memory outside the screens changed at " + std::to_string(at);
  for (int32_t page = 0; broken.empty() && page < PageTable.length; ++page)
    if (PageTable.slots[page]) {
      std::string why = record_in_range(image_record(PageTable.slots[page]));
      if (!why.empty()) broken = "page " + std::to_string(page) + ": " + why;
    }
  if (!broken.empty()) return broken;

  // Later output stays inside the WritePage's cells or pixels.
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  const ImageRecord* r = WritePage.record;
  auto* cells = image_data(r);
  size_t start_at = 0, end_at = 0;
  if (cells >= DosMemory && cells < DosMemory + DOS_MEMORY_SIZE) {
    start_at = size_t(cells - DosMemory);
    end_at = start_at + size_t(r->width) * r->height * r->bytes_per_pixel;
  }
  std::memcpy(before.data(), DosMemory, DOS_MEMORY_SIZE);
  output_after();
  if (int64_t at = dos_memory_changed(before, start_at, end_at, true); at >= 0)
    return "output after the reception wrote emulated memory at " + std::to_string(at);
  if (error) folder_sweep();
  return "";
}

// Runs one input and returns to the origin. Returns "" or a description of the first rule
// it broke.
inline std::string run(const uint8_t* data, size_t size) {
  start();
  std::string broken = run_in_folder(data, size);
  std::error_code ignored;
  std::filesystem::current_path(origin(), ignored);
  return broken;
}

// ---- Inputs made the way senders make them ---------------------------------------------------

// A sender's screen chosen by `seed`: text in several geometries, classic graphics modes,
// program images as the screen; some pages with text in colours; then its hand-over file.
inline std::string sender_file(uint32_t seed, const std::string& directory) {
  std::mt19937 random(seed);
  store_release(PendingError, 0);
  screen_startup();
  int32_t kind = int32_t(seed % 8);
  switch (kind) {
    case 1: width_set(0, 40, 25, 3); break;
    case 2: width_set(0, 80, 43, 3); break;
    case 3: screen_set(13, 0, 0, 0, 1); break;
    case 4: screen_set(int32_t(random() % 2 ? 12 : 9), 0, 0, 0, 1); break;
    case 5: screen_set(image_new(40, 30, 32, true), 0, 0, 0, 1); break;
    case 6: screen_set(image_new(48, 20, 256, true), 0, 0, 0, 1); break;
    case 7: {
      static const int32_t MODES[] = {1, 2, 7, 8, 10, 11};
      screen_set(MODES[random() % 6], 0, 0, 0, 1);
      break;
    }
    default: break;
  }
  int32_t pages = kind <= 2 ? 8 : 1 + int32_t(random() % 3);
  for (int32_t page = 0; page < pages; ++page) {
    screen_set(0, 0, page, page, 12);
    colour_set(int64_t(random() % 16), int64_t(random() % 8), 0, 3);
    store_release(PendingError, 0);  // colours a graphics mode refuses
    std::string text = "page " + std::to_string(page) + " " + std::string(random() % 60, 'x');
    for (uint32_t line = random() % 5; line > 0; --line)
      print_text(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), random() % 2);
  }
  if (kind == 3 || kind == 6) palette_set_entry(int32_t(random() % 256), random(), 0, true);
  screen_set(0, 0, int32_t(random() % uint32_t(pages)), int32_t(random() % uint32_t(pages)), 12);
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  return testkit::chain_file_bytes(directory);
}

// Changes a file the way damage and crafted files do: flipped bytes, words set to the
// values the format gives meaning to, cut, duplicated or removed stretches.
inline void mutate(std::mt19937& random, std::string& bytes) {
  static const int32_t WORDS[] = {0, 1, -1, 2, 4, 8, 16, 17, 31, 32, 40, 255, 256, 257, 258,
                                  259, 260, 261, 262, 511, 512, 4143, 4144, 32767, 32768,
                                  65535, 65536, INT32_MAX, INT32_MIN};
  for (uint32_t changes = 1 + random() % 4; changes > 0; --changes) {
    if (bytes.empty()) bytes.assign(1 + random() % 64, char(random()));
    size_t at = random() % bytes.size();
    switch (random() % 6) {
      case 0: bytes[at] = char(bytes[at] ^ (1u << (random() % 8))); break;
      case 1: {
        std::string word;
        testkit::chain_word_append(word, WORDS[random() % (sizeof WORDS / sizeof WORDS[0])]);
        bytes.replace(at, std::min<size_t>(4, bytes.size() - at), word);
        break;
      }
      case 2: bytes.resize(at); break;
      case 3: bytes.erase(at, random() % 512); break;
      case 4: bytes.insert(at, bytes.substr(random() % bytes.size(), random() % 256)); break;
      default: bytes[at] = char(random()); break;
    }
  }
}

// A whole fuzz input: the selector byte and the file.
inline std::string input_encode(uint8_t selector, const std::string& command_line,
                                const std::string& file) {
  std::string input(1, char(selector));
  if (selector >= 0xC0) input += command_line.substr(0, selector & 63);
  return input + file;
}

}  // namespace chain_fuzz
