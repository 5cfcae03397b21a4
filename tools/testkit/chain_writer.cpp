// The sending side of CHAIN for tests: the hand-over file of this process's screen, written
// the way a sender writes it, so that the reader is tested against what senders produce.
#include "tools/testkit/chain_writer.h"

#include "runtime/frame/frame.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace testkit {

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
  std::string folder = separator == std::string::npos ? current_directory
                                                       : target_path.substr(0, separator + 1);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

void chain_word_append(std::string& bytes, int32_t word) {
  auto w = uint32_t(word);
  for (int shift = 0; shift < 32; shift += 8) bytes += char((w >> shift) & 0xFF);
}

std::string chain_head(const std::string& directory) {
  std::string bytes;
  chain_word_append(bytes, CHAIN_FORMAT);
  chain_word_append(bytes, int32_t(directory.size()));
  return bytes + directory;
}

namespace {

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
  bytes.append(reinterpret_cast<const char*>(image_data(r)),
               size_t(r->width) * r->height * r->bytes_per_pixel);
  bytes.append(reinterpret_cast<const char*>(r), IMAGE_RECORD_SIZE);
}

}  // namespace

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
    for (int32_t i = 0; i < 256; ++i)
      chain_word_append(bytes, int32_t((palette ? palette[i] : 0) | 0xFF000000u));
  }
  chain_word_append(bytes, CHAIN_TAG_END);
  return bytes;
}

std::string chain_file_bytes(const std::string& directory) {
  std::string bytes = chain_head(directory) + chain_screen_bytes();
  chain_word_append(bytes, 0);
  return bytes;
}

bool chain_file_write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace testkit
