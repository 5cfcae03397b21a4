// What one echoed character costs the window's texture: a character printed on the text
// screen, the frame produced and presented, with OpenGL replaced by counters of the bytes
// each upload carries. Counters: bytes_per_echo, rows_per_echo (in text rows of 640 x 16
// pixels; aim <= 2) and whole_frame_ratio, the bytes against a whole frame's upload, the
// baseline of the same run (the first frame, which goes up whole).
#include "runtime/display/display_internal.h"
#include "runtime/display/gl_calls.h"
#include "runtime/display/renderer.h"
#include "runtime/input/keyboard.h"
#include "runtime/screen/screen.h"
#include "tests/display/frame_support.h"

#include <benchmark/benchmark.h>

namespace {

int64_t UploadedBytes = 0;

GlCalls counting_calls() {
  GlCalls c{};
  c.gen_textures = [](int32_t n, uint32_t* names) {
    for (int32_t i = 0; i < n; ++i) names[i] = uint32_t(i + 1);
  };
  c.delete_textures = [](int32_t, const uint32_t*) {};
  c.bind_texture = [](GlEnum, uint32_t) {};
  c.tex_image_2d = [](GlEnum, int32_t, int32_t, int32_t w, int32_t h, int32_t, GlEnum, GlEnum,
                      const void*) { UploadedBytes += int64_t(w) * h * 4; };
  c.tex_sub_image_2d = [](GlEnum, int32_t, int32_t, int32_t, int32_t w, int32_t h, GlEnum,
                          GlEnum, const void*) { UploadedBytes += int64_t(w) * h * 4; };
  c.build_2d_mipmaps = [](GlEnum, int32_t, int32_t, int32_t, GlEnum, GlEnum,
                          const void*) -> int32_t { return 0; };
  c.tex_parameter = [](GlEnum, GlEnum, int32_t) {};
  c.get_error = []() -> GlEnum { return 0; };
  c.gen_framebuffers = [](int32_t, uint32_t*) {};
  c.delete_framebuffers = [](int32_t, const uint32_t*) {};
  c.bind_framebuffer = [](GlEnum, uint32_t) {};
  c.framebuffer_texture_2d = [](GlEnum, GlEnum, GlEnum, uint32_t, int32_t) {};
  c.enable = [](GlEnum) {};
  c.disable = [](GlEnum) {};
  c.blend_func = [](GlEnum, GlEnum) {};
  c.blend_func_separate = [](GlEnum, GlEnum, GlEnum, GlEnum) {};
  c.depth_mask = [](uint8_t) {};
  c.front_face = [](GlEnum) {};
  c.cull_face = [](GlEnum) {};
  c.color_4f = [](float, float, float, float) {};
  c.enable_client_state = [](GlEnum) {};
  c.disable_client_state = [](GlEnum) {};
  c.matrix_mode = [](GlEnum) {};
  c.load_identity = []() {};
  c.ortho = [](double, double, double, double, double, double) {};
  c.ortho_2d = [](double, double, double, double) {};
  c.scale = [](float, float, float) {};
  c.translate = [](float, float, float) {};
  c.viewport = [](int32_t, int32_t, int32_t, int32_t) {};
  c.clear = [](GlBits) {};
  c.vertex_pointer = [](int32_t, GlEnum, int32_t, const void*) {};
  c.tex_coord_pointer = [](int32_t, GlEnum, int32_t, const void*) {};
  c.draw_arrays = [](GlEnum, int32_t, int32_t) {};
  c.reshape_window = [](int32_t, int32_t) {};
  c.full_screen = []() {};
  c.post_redisplay = []() {};
  c.swap_buffers = []() {};
  return c;
}

void EchoedCharacterUpload(benchmark::State& state) {
  Gl = counting_calls();
  display_fresh();
  renderer_state_reset();
  display_lists_create();
  SoftwareScreenHardwareFrame = 0;
  WindowWidth = 640;
  WindowHeight = 400;
  store_release(FullScreenRequest, -1);
  ImageRecord* page = load_acquire(DisplayPage.record);
  page->cursor_visible = 1;
  UploadedBytes = 0;
  produce_frame();
  display_callback();
  const double whole_frame = double(UploadedBytes);
  int64_t echoes = 0;
  UploadedBytes = 0;
  for (auto _ : state) {
    // A line's worth of characters, then back to its start, as a person types and erases.
    if (echoes % 60 == 59) page->cursor_column = 1;
    print("x", false);
    produce_frame();
    display_callback();
    ++echoes;
  }
  const double per_echo = double(UploadedBytes) / double(echoes);
  state.counters["bytes_per_echo"] = per_echo;
  state.counters["rows_per_echo"] = per_echo / (640.0 * 16 * 4);
  state.counters["whole_frame_ratio"] = per_echo / whole_frame;
}
BENCHMARK(EchoedCharacterUpload)->Iterations(2000);

}  // namespace
