// Hardware images: one texture each, kept in an item list and named by handles far below
// every other image handle. The software screen's own texture is one of them.
#include "runtime/display/display.h"
#include "runtime/display/gl_calls.h"
#include "runtime/display/renderer.h"
#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <new>

ItemList* HardwareImageList = nullptr;
ItemList* HgcList = nullptr;

namespace {

// Out of memory for the copy of a deferred upload's pixels; ends the process.
constexpr int32_t CRITICAL_HW_IMAGE_PIXELS = 518;

// An error left over from earlier calls must not pass for the next upload's. Bounded,
// because an implementation without a current context may report the same error for ever.
void gl_errors_clear() {
  for (int32_t i = 0; i < 32 && Gl.get_error() != GL_NO_ERROR; ++i) {
  }
}

// Uploads 0xAARRGGBB pixels (B, G, R, A in memory) into the bound texture. Sizes some
// implementations reject as a plain texture are built with mipmaps instead.
void hw_image_upload(HardwareImage& image, const uint32_t* pixels) {
  Gl.gen_textures(1, &image.texture);
  Gl.bind_texture(GL_TEXTURE_2D, image.texture);
  gl_errors_clear();
  Gl.tex_image_2d(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_BGRA,
                  GL_UNSIGNED_BYTE, pixels);
  if (Gl.get_error() != GL_NO_ERROR) {
    image.mipmapped = 1;
    Gl.build_2d_mipmaps(GL_TEXTURE_2D, GL_RGBA, image.width, image.height, GL_BGRA,
                        GL_UNSIGNED_BYTE, pixels);
  }
}

}  // namespace

void display_lists_create() {
  HardwareImageList = list_new(sizeof(HardwareImage));
  if (HardwareImageList == nullptr) error_list_failed(nullptr, LIST_NO_MEMORY);
  HgcList = list_new(sizeof(Hgc));
  if (HgcList == nullptr) error_list_failed(nullptr, LIST_NO_MEMORY);
  LetterboxImage = 0;
}

HardwareImage* hw_image_at(int32_t index) {
  return static_cast<HardwareImage*>(list_get(HardwareImageList, index));
}

HardwareImage* hw_image_lookup(int32_t handle) {
  if (handle < HARDWARE_IMAGE_HANDLE_BASE || handle >= HARDWARE_IMAGE_HANDLE_END) return nullptr;
  HardwareImage* image = hw_image_at(handle - HARDWARE_IMAGE_HANDLE_BASE);
  return image != nullptr && load_acquire(image->valid) != 0 ? image : nullptr;
}

int32_t hw_image_create(int32_t width, int32_t height, uint32_t* pixels, int32_t flags) {
  ListFailure failure = LIST_OK;
  int32_t index = list_add(HardwareImageList, &failure);
  if (index == 0) error_list_failed(HardwareImageList, failure);
  HardwareImage* image = new (list_get(HardwareImageList, index)) HardwareImage{};
  image->width = width;
  image->height = height;
  image->depth_mode = 1;
  image->cached_mag_filter = image->cached_min_filter = image->cached_wrap = -1;
  store_release(image->valid, 1);
  if (flags & HW_IMAGE_DEFER) {
    if (flags & HW_IMAGE_COPY) {
      size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
      image->pending_pixels = static_cast<uint32_t*>(std::malloc(bytes > 0 ? bytes : 1));
      if (image->pending_pixels == nullptr) error_critical(CRITICAL_HW_IMAGE_PIXELS);
      std::memcpy(image->pending_pixels, pixels, bytes);
    } else {
      image->pending_pixels = pixels;
    }
    return index;
  }
  hw_image_upload(*image, pixels);
  hw_image_bind(-1);
  return index;
}

bool hw_image_rows_upload(int32_t index, const uint32_t* pixels, int32_t first, int32_t last) {
  HardwareImage* image = hw_image_at(index);
  if (image == nullptr || image->texture == 0 || image->mipmapped != 0) return false;
  if (first < 0 || last >= image->height || first > last) return false;
  hw_image_bind(index);
  gl_errors_clear();
  Gl.tex_sub_image_2d(GL_TEXTURE_2D, 0, 0, first, image->width, last - first + 1, GL_BGRA,
                      GL_UNSIGNED_BYTE, pixels + size_t(first) * size_t(image->width));
  return Gl.get_error() == GL_NO_ERROR;
}

void hw_image_bind(int32_t index) {
  if (index == -1) {
    GlState.bound_image = -1;
    return;
  }
  HardwareImage* image = hw_image_at(index);
  if (image == nullptr) return;
  if (image->texture == 0) {
    hw_image_upload(*image, image->pending_pixels);
    std::free(image->pending_pixels);
    image->pending_pixels = nullptr;
  } else if (GlState.bound_image == index) {
    return;
  } else {
    Gl.bind_texture(GL_TEXTURE_2D, image->texture);
  }
  GlState.bound_image = index;
}

void hw_image_release(int32_t handle) {
  HardwareImage* image = hw_image_lookup(handle);
  if (image == nullptr) return;
  store_release(image->valid, 0);
  hgc_issue(HGC_FREE_DEFERRED, handle - HARDWARE_IMAGE_HANDLE_BASE, 0, nullptr, 0);
}

void free_hardware_img(int32_t index) {
  HardwareImage* image = hw_image_at(index);
  if (image == nullptr) {
    show_alert("free_hardware_img: image does not exist");
    return;
  }
  if (image->framebuffer != 0) Gl.delete_framebuffers(1, &image->framebuffer);
  if (image->depth_texture != 0) Gl.delete_textures(1, &image->depth_texture);
  if (image->texture != 0) Gl.delete_textures(1, &image->texture);
  std::free(image->pending_pixels);
  image->pending_pixels = nullptr;
  // A texture name is reused by OpenGL and an index by the list: neither may look bound.
  if (GlState.bound_image == index) GlState.bound_image = -1;
  if (GlState.target == index) gl_set_target(-1);
  ListFailure failure = LIST_OK;
  if (list_remove(HardwareImageList, index, &failure) == 0 && failure != LIST_OK)
    error_list_failed(HardwareImageList, failure);
}
