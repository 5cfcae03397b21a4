// Hardware images: their handles, what a released image still answers, immediate and
// deferred uploads with the mipmap fallback, and freeing, all through the recorder.
#include "tests/display/gl_recorder.h"

#include <cstdlib>
#include <cstring>

namespace {

using gl_recorder::Calls;

// On a fresh renderer the first two images get indices 1 and 2. A handle is
// HARDWARE_IMAGE_HANDLE_BASE plus an index, and lookup yields the image only for a handle above
// the base and below HARDWARE_IMAGE_HANDLE_END whose index has been issued. BASE + 3 fails because
// only two images exist, and a plain index such as 1 fails because it lies outside the range.
TEST(HardwareImages, HandlesResolveOnlyInTheirRangeForLiveValidImages) {
  gl_recorder::renderer_fresh();
  uint32_t pixel = 0xFF102030u;
  int32_t first = hw_image_create(1, 1, &pixel, 0);
  int32_t second = hw_image_create(1, 1, &pixel, 0);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(second, 2);
  struct Case {
    const char* name;
    int32_t handle;
    HardwareImage* expected;
  } cases[] = {
      {"first image", HARDWARE_IMAGE_HANDLE_BASE + 1, hw_image_at(1)},
      {"second image", HARDWARE_IMAGE_HANDLE_BASE + 2, hw_image_at(2)},
      {"the base itself is index 0, never issued", HARDWARE_IMAGE_HANDLE_BASE, nullptr},
      {"below the range", HARDWARE_IMAGE_HANDLE_BASE - 1, nullptr},
      {"an index not issued yet", HARDWARE_IMAGE_HANDLE_BASE + 3, nullptr},
      {"the end of the range", HARDWARE_IMAGE_HANDLE_END, nullptr},
      {"just below the end", HARDWARE_IMAGE_HANDLE_END - 1, nullptr},
      {"an ordinary image handle", 1, nullptr},
      {"zero", 0, nullptr},
  };
  // hw_image_at takes the raw index, so the expected pointers are fetched by index while lookup
  // goes by handle.
  for (const Case& c : cases) EXPECT_EQ(hw_image_lookup(c.handle), c.expected) << c.name;
}

TEST(HardwareImages, AReleasedImageStopsResolvingAndIsFreedOnlyByTheRenderer) {
  gl_recorder::renderer_fresh();
  uint32_t pixel = 0;
  int32_t index = hw_image_create(1, 1, &pixel, 0);
  int32_t handle = HARDWARE_IMAGE_HANDLE_BASE + index;
  // Read before the release, since the deferred free it queues is stamped with the frame order
  // current at that moment.
  int64_t next_order = load_acquire(NextFrameOrder);
  Calls.clear();
  hw_image_release(handle);
  EXPECT_EQ(hw_image_lookup(handle), nullptr);
  ASSERT_NE(hw_image_at(index), nullptr) << "the texture stays until the renderer frees it";
  EXPECT_EQ(gl_recorder::count("delete_textures"), 0);
  // One deferred free, stamped and linked as the only command.
  int32_t command = load_acquire(HgcFirst);
  ASSERT_NE(command, 0);
  EXPECT_EQ(load_acquire(HgcLast), command);
  Hgc* c = static_cast<Hgc*>(list_get(HgcList, command));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type, HGC_FREE_DEFERRED);
  EXPECT_EQ(c->source, index);
  EXPECT_EQ(c->order, next_order);
  EXPECT_EQ(load_acquire(c->next), 0);
  EXPECT_EQ(load_acquire(c->executed), 0);
  // Releasing again finds nothing and queues nothing.
  hw_image_release(handle);
  EXPECT_EQ(load_acquire(HgcLast), command);
}

// Without HW_IMAGE_DEFER the texture is made and uploaded during creation; with it, nothing is
// recorded until the first bind. FailUploads set to 1 has the recorder reject the plain upload,
// after which the image builds mipmaps and records mipmapped 1. Either way the first bind leaves
// no pending pixels, and a second bind records nothing.
TEST(HardwareImages, UploadsNowOrAtTheFirstBind) {
  struct Case {
    const char* name;
    int32_t flags;
    int32_t fail_uploads;
    std::vector<std::string> at_create;
    std::vector<std::string> at_bind;
    int32_t mipmapped;
  } cases[] = {
      {"immediate", 0, 0, {"gen_textures", "bind_texture 1", "tex_image_2d 3x2 0x80E1"},
       {"bind_texture 1"}, 0},
      {"immediate, size rejected: mipmaps", 0, 1,
       {"gen_textures", "bind_texture 1", "tex_image_2d 3x2 0x80E1", "build_2d_mipmaps 3x2"},
       {"bind_texture 1"}, 1},
      {"deferred copy", HW_IMAGE_DEFER | HW_IMAGE_COPY, 0, {},
       {"gen_textures", "bind_texture 1", "tex_image_2d 3x2 0x80E1"}, 0},
      {"deferred take-over, size rejected", HW_IMAGE_DEFER, 1, {},
       {"gen_textures", "bind_texture 1", "tex_image_2d 3x2 0x80E1", "build_2d_mipmaps 3x2"}, 1},
  };
  for (const Case& c : cases) {
    gl_recorder::renderer_fresh();
    gl_recorder::FailUploads = c.fail_uploads;
    // Allocated with malloc because a deferred image without HW_IMAGE_COPY keeps this very buffer
    // as its pending pixels and takes it over.
    uint32_t* pixels = static_cast<uint32_t*>(std::malloc(6 * sizeof(uint32_t)));
    for (uint32_t i = 0; i < 6; ++i) pixels[i] = 0xFF000000u | i;
    int32_t index = hw_image_create(3, 2, pixels, c.flags);
    EXPECT_EQ(Calls, c.at_create) << c.name;
    HardwareImage* image = hw_image_at(index);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->width, 3) << c.name;
    EXPECT_EQ(image->height, 2) << c.name;
    EXPECT_EQ(image->depth_mode, 1) << c.name;
    // A new image caches no filter or wrap, holding -1 for each, so the first setting of either
    // makes its calls.
    EXPECT_EQ(image->cached_min_filter, -1) << c.name;
    EXPECT_EQ(image->cached_wrap, -1) << c.name;
    // Even the immediate case, which records bind_texture 1 during creation, leaves the bound
    // image unknown. That is why the first hw_image_bind records bind_texture 1 again.
    EXPECT_EQ(GlState.bound_image, -1) << c.name << ": the creation leaves nothing bound";
    if (c.flags & HW_IMAGE_DEFER) {
      EXPECT_EQ(image->texture, 0u) << c.name;
      ASSERT_NE(image->pending_pixels, nullptr) << c.name;
      EXPECT_EQ(image->pending_pixels == pixels, (c.flags & HW_IMAGE_COPY) == 0) << c.name;
      EXPECT_EQ(std::memcmp(image->pending_pixels, pixels, 6 * sizeof(uint32_t)), 0) << c.name;
    }
    // The test frees only what the image did not take over: a copied buffer, or one uploaded at
    // once.
    if (c.flags & HW_IMAGE_COPY || !(c.flags & HW_IMAGE_DEFER)) std::free(pixels);
    Calls.clear();
    hw_image_bind(index);
    EXPECT_EQ(Calls, c.at_bind) << c.name;
    EXPECT_EQ(image->pending_pixels, nullptr) << c.name;
    EXPECT_EQ(image->mipmapped, c.mipmapped) << c.name;
    Calls.clear();
    hw_image_bind(index);
    EXPECT_TRUE(Calls.empty()) << c.name << ": bound already\n" << gl_recorder::listing();
  }
}

TEST(HardwareImages, FreeingDeletesTheObjectsAndReleasesTheIndex) {
  gl_recorder::renderer_fresh();
  uint32_t pixel = 0;
  int32_t target = hw_image_create(1, 1, &pixel, 0);
  gl_set_target(target);  // gives the image a framebuffer object
  gl_set_target(0);
  HardwareImage* image = hw_image_at(target);
  ASSERT_NE(image->framebuffer, 0u);
  std::string framebuffer = std::to_string(image->framebuffer);
  std::string texture = std::to_string(image->texture);
  Calls.clear();
  // The framebuffer object is deleted before the texture, and the index is released, so
  // hw_image_at then returns null.
  free_hardware_img(target);
  EXPECT_EQ(Calls, (std::vector<std::string>{"delete_framebuffers " + framebuffer,
                                             "delete_textures " + texture}));
  EXPECT_EQ(hw_image_at(target), nullptr);
  EXPECT_TRUE(testkit::message_boxes_shown().empty());

  Calls.clear();
  // Freeing an index that is gone makes no OpenGL call and instead shows one alert naming the
  // function.
  free_hardware_img(target);
  EXPECT_TRUE(Calls.empty());
  std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Alert");
  EXPECT_EQ(shown[0].text, "free_hardware_img: image does not exist");
}

}  // namespace
