// Copies made in storage their caller keeps: the copy is the source's record, cells or pixels
// and palette, owns none of them, and the storage obtains memory only for a larger image than
// any it held before.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

size_t image_bytes(const ImageRecord* r) { return size_t(r->width) * r->height * r->bytes_per_pixel; }

// Fills an image's cells or pixels with a pattern, so that a copy of stale bytes shows.
void image_pattern(ImageRecord* r, uint8_t seed) {
  uint8_t* data = image_data(r);
  for (size_t i = 0; i < image_bytes(r); ++i) data[i] = uint8_t(i * 7 + seed);
}

// The copy `copy` of `source` is whole: record, bytes and palette, in the storage.
void expect_copy_of(const ImageRecord* copy, const ImageRecord* source,
                    const ImageCopyStorage& storage, const std::string& what) {
  EXPECT_EQ(copy->width, source->width) << what;
  EXPECT_EQ(copy->height, source->height) << what;
  EXPECT_EQ(copy->mode, source->mode) << what;
  EXPECT_EQ(copy->cursor_column, source->cursor_column) << what;
  EXPECT_EQ(copy->flags & (IMAGE_DATA_OWNED | IMAGE_PALETTE_OWNED | IMAGE_SCREEN_PAGE), 0u) << what;
  ASSERT_EQ(image_data(copy), storage.data) << what;
  EXPECT_EQ(std::memcmp(image_data(copy), image_data(source), image_bytes(source)), 0) << what;
  if (image_palette(source)) {
    ASSERT_EQ(image_palette(copy), storage.palette) << what;
    EXPECT_EQ(std::memcmp(image_palette(copy), image_palette(source), 256 * sizeof(uint32_t)), 0)
        << what;
  } else {
    EXPECT_EQ(image_palette(copy), nullptr) << what;
  }
}

}  // namespace

TEST(ImageCopyInto, CopiesRecordCellsOrPixelsAndPaletteAndOwnsNone) {
  struct Case {
    const char* what;
    std::function<int32_t()> source;  // a handle
  } cases[] = {
      {"text page 80 x 25", [] { return 0; }},
      {"text page 40 x 25", [] { width_set(0, 40, 25, 3); return 0; }},
      {"mode 13 page", [] { screen_set(13, 0, 0, 0, 1); return 0; }},
      {"palette image", [] { return image_new(30, 20, 13, true); }},
      {"32-bit image, no palette", [] { return image_new(30, 20, 32, true); }},
  };
  for (const Case& c : cases) {
    screen_fresh();
    int32_t handle = c.source();
    ImageRecord* source = image_record(handle < 0 ? -handle : PageTable.slots[handle]);
    image_pattern(source, 3);
    source->cursor_column = 5;
    ImageCopyStorage storage{};
    int32_t copy = image_copy_into(handle, &storage);
    ASSERT_LT(copy, -1) << c.what;
    expect_copy_of(image_record(-copy), source, storage, c.what);
    // Freeing the copy gives back its slot and leaves the storage's memory to the storage.
    image_free(copy, true);
    EXPECT_EQ(error_take(), 0) << c.what;
    EXPECT_EQ(image_record(-copy)->in_use, 0) << c.what;
    EXPECT_EQ(std::memcmp(storage.data, image_data(source), image_bytes(source)), 0) << c.what;
    image_copy_storage_release(&storage);
    EXPECT_EQ(storage.data, nullptr) << c.what;
    EXPECT_EQ(storage.capacity, 0u) << c.what;
  }
}

TEST(ImageCopyInto, ObtainsMemoryOnlyForAnImageLargerThanAnyBefore) {
  struct Case {
    int32_t width, height, mode;
    int32_t calls;  // image memory the copy asks for
  } cases[] = {
      {10, 10, 13, 2},  // the first: pixels and palette
      {10, 10, 13, 0},  // the same size
      {5, 5, 13, 0},    // smaller
      {20, 10, 13, 1},  // larger: the pixels grow, the palette stays
      {10, 10, 32, 1},  // 400 bytes of 32-bit pixels, no palette needed
      {10, 5, 32, 0},
      {10, 10, 13, 0},  // the palette kept from before
  };
  screen_fresh();
  ImageCopyStorage storage{};
  size_t capacity = 0;
  for (const Case& c : cases) {
    std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + " mode " +
                       std::to_string(c.mode);
    int32_t handle = image_new(c.width, c.height, c.mode, true);
    ASSERT_LT(handle, -1) << what;
    ImageRecord* source = image_record(-handle);
    image_pattern(source, uint8_t(c.width + c.mode));
    int32_t copy = 0;
    EXPECT_EQ(image_memory_calls([&] { copy = image_copy_into(handle, &storage); }), c.calls) << what;
    ASSERT_LT(copy, -1) << what;
    expect_copy_of(image_record(-copy), source, storage, what);
    EXPECT_GE(storage.capacity, capacity) << what << ": never shrunk";
    capacity = storage.capacity;
    image_free(copy, true);
    image_free(handle, true);
  }
  image_copy_storage_release(&storage);
}

TEST(ImageCopyInto, StorageThatCannotGrowGivesMinusOneAndTakesNoSlot) {
  for (int failing : {1, 2}) {  // the pixels, the palette
    screen_fresh();
    int32_t h = image_new(4, 4, 13, true);
    ImageCopyStorage storage{};
    fault_arm(ImageMemoryFault, failing);
    EXPECT_EQ(image_copy_into(h, &storage), -1) << failing;
    fault_disarm(ImageMemoryFault);
    EXPECT_EQ(error_take(), 0) << failing;
    EXPECT_EQ(image_new(4, 4, 13, true), h - 1) << failing << ": no slot taken";
    // The storage is still fit for the next copy.
    int32_t copy = image_copy_into(h, &storage);
    ASSERT_LT(copy, -1) << failing;
    expect_copy_of(image_record(-copy), image_record(-h), storage, std::to_string(failing));
    image_copy_storage_release(&storage);
  }
}
