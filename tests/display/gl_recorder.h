// A stand-in for OpenGL and the window library under the renderer: every call through the
// renderer's call table is written down as a line of text, so a test can see what the
// renderer asked for without a window or a context.
#pragma once

#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/gl_calls.h"
#include "runtime/display/renderer.h"
#include "runtime/input/keyboard.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/testkit.h"
#include "runtime/platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace gl_recorder {

// The log every fake call appends one line to; count and listing read it, and renderer_fresh
// clears it.
inline std::vector<std::string> Calls;
// One counter hands out both texture and framebuffer names, starting at 1 so 0, which OpenGL keeps
// for no object, is never given. One framebuffer followed by gen_textures(2) yields texture names
// 2 and 3.
inline uint32_t NextName = 1;
// 1: every plain texture upload reports an error, as for a size the implementation rejects.
inline int32_t FailUploads = 0;
// 1: every upload of rows into an existing texture reports an error.
inline int32_t FailRowUploads = 0;
// Set by a failing upload and handed back once by get_error, which clears it, as glGetError
// reports an error and then resets it.
inline uint32_t PendingGlError = 0;

// Every fake goes through this, so the log keeps the exact order of calls.
inline void note(const std::string& line) { Calls.push_back(line); }
// At least four upper-case hex digits after "0x": 255 gives "0x00FF", 0x12345 gives "0x12345".
// Sixteen bytes hold the prefix, eight digits and the terminator.
inline std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", v);
  return text;
}

// Each lambda captures nothing and reaches the recorder's state only through these globals; it
// logs its name and just the arguments tests check, and drops the rest.
inline GlCalls fake() {
  GlCalls c{};
  c.gen_textures = [](int32_t n, uint32_t* names) {
    for (int32_t i = 0; i < n; ++i) names[i] = NextName++;
    note("gen_textures");
  };
  c.delete_textures = [](int32_t, const uint32_t* names) {
    // Only names[0] is logged, so deleting several names still writes one line.
    note("delete_textures " + std::to_string(names[0]));
  };
  c.bind_texture = [](GlEnum, uint32_t name) { note("bind_texture " + std::to_string(name)); };
  c.tex_image_2d = [](GlEnum, int32_t, int32_t, int32_t w, int32_t h, int32_t, GlEnum format,
                      GlEnum, const void*) {
    // The error is only pending: the upload is still logged, and the renderer learns of the
    // failure only through its next get_error.
    if (FailUploads) PendingGlError = 0x0501;  // invalid value
    note("tex_image_2d " + std::to_string(w) + "x" + std::to_string(h) + " " + hex(format));
  };
  c.tex_sub_image_2d = [](GlEnum, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, GlEnum,
                          GlEnum, const void*) {
    // Same as plain uploads: logged, with the error waiting for get_error.
    if (FailRowUploads) PendingGlError = 0x0505;  // out of memory
    note("tex_sub_image_2d " + std::to_string(x) + "," + std::to_string(y) + " " +
         std::to_string(w) + "x" + std::to_string(h));
  };
  c.build_2d_mipmaps = [](GlEnum, int32_t, int32_t w, int32_t h, GlEnum, GlEnum,
                          const void*) -> int32_t {
    note("build_2d_mipmaps " + std::to_string(w) + "x" + std::to_string(h));
    // Building mipmaps always succeeds here.
    return 0;
  };
  c.tex_parameter = [](GlEnum, GlEnum name, int32_t value) {
    note("tex_parameter " + hex(name) + " " + hex(static_cast<uint32_t>(value)));
  };
  c.get_error = []() -> GlEnum {
    // A second call with no failure in between returns 0.
    uint32_t e = PendingGlError;
    PendingGlError = 0;
    return e;
  };
  c.gen_framebuffers = [](int32_t n, uint32_t* names) {
    for (int32_t i = 0; i < n; ++i) names[i] = NextName++;
    note("gen_framebuffers");
  };
  c.delete_framebuffers = [](int32_t, const uint32_t* names) {
    note("delete_framebuffers " + std::to_string(names[0]));
  };
  c.bind_framebuffer = [](GlEnum, uint32_t name) {
    note("bind_framebuffer " + std::to_string(name));
  };
  c.framebuffer_texture_2d = [](GlEnum, GlEnum, GlEnum, uint32_t texture, int32_t) {
    note("framebuffer_texture_2d " + std::to_string(texture));
  };
  c.enable = [](GlEnum cap) { note("enable " + hex(cap)); };
  c.disable = [](GlEnum cap) { note("disable " + hex(cap)); };
  c.blend_func = [](GlEnum, GlEnum) { note("blend_func"); };
  c.blend_func_separate = [](GlEnum, GlEnum, GlEnum, GlEnum) { note("blend_func_separate"); };
  c.depth_mask = [](uint8_t write) { note("depth_mask " + std::to_string(write)); };
  c.front_face = [](GlEnum mode) { note("front_face " + hex(mode)); };
  c.cull_face = [](GlEnum mode) { note("cull_face " + hex(mode)); };
  c.color_4f = [](float, float, float, float) { note("color_4f"); };
  c.enable_client_state = [](GlEnum a) { note("enable_client_state " + hex(a)); };
  c.disable_client_state = [](GlEnum a) { note("disable_client_state " + hex(a)); };
  c.matrix_mode = [](GlEnum) { note("matrix_mode"); };
  c.load_identity = []() { note("load_identity"); };
  // Only right and top are logged, truncated to integers: ortho(0, 640, 0, 400, …) logs "ortho
  // 640x400".
  c.ortho = [](double, double r, double, double t, double, double) {
    note("ortho " + std::to_string(static_cast<int>(r)) + "x" +
         std::to_string(static_cast<int>(t)));
  };
  c.ortho_2d = [](double, double, double, double) { note("ortho_2d"); };
  c.scale = [](float, float, float) { note("scale"); };
  c.translate = [](float, float, float) { note("translate"); };
  c.viewport = [](int32_t, int32_t, int32_t w, int32_t h) {
    note("viewport " + std::to_string(w) + "x" + std::to_string(h));
  };
  c.clear = [](GlBits) { note("clear"); };
  c.vertex_pointer = [](int32_t, GlEnum, int32_t, const void* p) {
    // Reads the array as int32 and logs elements 0, 1 and 6, 7, so every caller must pass at least
    // eight values.
    const int32_t* v = static_cast<const int32_t*>(p);
    note("vertex_pointer " + std::to_string(v[0]) + "," + std::to_string(v[1]) + " " +
         std::to_string(v[6]) + "," + std::to_string(v[7]));
  };
  c.tex_coord_pointer = [](int32_t, GlEnum, int32_t, const void*) { note("tex_coord_pointer"); };
  c.draw_arrays = [](GlEnum, int32_t, int32_t count) {
    note("draw_arrays " + std::to_string(count));
  };
  c.reshape_window = [](int32_t w, int32_t h) {
    note("reshape_window " + std::to_string(w) + "x" + std::to_string(h));
  };
  c.full_screen = []() { note("full_screen"); };
  c.post_redisplay = []() { note("post_redisplay"); };
  c.swap_buffers = []() { note("swap_buffers"); };
  return c;
}

// How many recorded lines start with `prefix`.
inline int count(const std::string& prefix) {
  // A prefix match: count("enable") also counts "enable_client_state" lines, and count("enable ")
  // does not.
  return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const std::string& s) {
    return s.compare(0, prefix.size(), prefix) == 0;
  }));
}

// Each line is indented by two spaces and ends in a newline, ready to append to a failure message.
inline std::string listing() {
  std::string all;
  for (const std::string& s : Calls) all += "  " + s + "\n";
  return all;
}

// The renderer as start-up leaves it, on fresh lists, with the recorder in place of OpenGL.
inline void renderer_fresh(int32_t framebuffer_objects = 1) {
  // The log is cleared before renderer_state_reset runs, so any call that reset makes through Gl
  // stays in the log.
  Gl = fake();
  Calls.clear();
  NextName = 1;
  FailUploads = 0;
  FailRowUploads = 0;
  PendingGlError = 0;
  testkit::message_boxes_answer(IDOK);
  testkit::message_boxes_clear();
  store_release(FramebufferObjectsAvailable, framebuffer_objects);
  renderer_state_reset();
  // The lists of the test before go, with what their images still own.
  if (HardwareImageList != nullptr) {
    // Indices run from 1 up to highest_index inclusive; entries where hw_image_at gives null are
    // skipped. pending_pixels is freed before the list goes, and std::free on null does nothing,
    // so images without pending pixels need no check.
    for (int32_t i = 1; i <= load_acquire(HardwareImageList->highest_index); ++i)
      if (HardwareImage* image = hw_image_at(i)) std::free(image->pending_pixels);
    list_free(HardwareImageList);
  }
  if (HgcList != nullptr) list_free(HgcList);
  // Fresh lists replace the ones just freed, and the four Hgc counters are zeroed to match them.
  display_lists_create();
  store_release(HgcFirst, 0);
  store_release(HgcLast, 0);
  store_release(HgcLastExecuted, 0);
  store_release(HgcOldestKept, 0);
  SoftwareScreenHardwareFrame = 0;
  SoftwareTextureOrder = 0;
  // Source, destination and window all start at 640x400, and the viewport is computed from those
  // same sizes so it fits them.
  DestinationWidth = SourceWidth = WindowWidth = 640;
  DestinationHeight = SourceHeight = WindowHeight = 400;
  Viewport = compute_viewport({640, 400, 640, 400, 0, 0, 0});
}

}  // namespace gl_recorder
