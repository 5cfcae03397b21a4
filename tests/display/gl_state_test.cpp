// The cache in front of OpenGL state: a setter asked for what is already set makes no
// OpenGL call, a real change makes exactly the calls it needs, and a whole quad drawn twice
// costs only the drawing the second time. Counted through the renderer's call table.
#include "tests/display/gl_recorder.h"

#include <functional>

namespace {

using gl_recorder::Calls;

// Each case feeds one setter a run of values and checks the calls each step records. Repeating the
// previous value records none. The target run 0, 0, -1, 0 shows that -1 records nothing, yet it
// makes the next 0 bind again. In the filters run, 11 splits into min 1 and mag 1, and the
// following 10 changes only the mag filter, so a single tex_parameter is expected.
TEST(GlStateCache, SkipsRedundantChangesAndMakesOnlyTheNeededCalls) {
  struct Case {
    const char* name;
    // Takes one int32_t, so a two-argument setter such as gl_set_filters is wrapped in a lambda
    // that packs both values.
    std::function<void(int32_t)> set;
    std::vector<int32_t> values;
    std::vector<std::vector<std::string>> calls;  // OpenGL calls each value makes
  } cases[] = {
      {"blend", gl_set_blend, {1, 1, 0, 0, 1},
       {{"enable 0x0BE2", "blend_func_separate"}, {}, {"disable 0x0BE2"}, {},
        {"enable 0x0BE2", "blend_func_separate"}}},
      {"depth", gl_set_depth, {1, 1, 2, 0, 0},
       {{"enable 0x0B71", "depth_mask 1"}, {}, {"enable 0x0B71", "depth_mask 0"},
        {"disable 0x0B71"}, {}}},
      {"cull", gl_set_cull, {2, 2, 1, 0},
       {{"front_face 0x0901", "enable 0x0B44"}, {}, {"front_face 0x0900", "enable 0x0B44"},
        {"disable 0x0B44"}}},
      {"target", gl_set_target, {0, 0, -1, 0},
       {{"bind_framebuffer 0"}, {}, {}, {"bind_framebuffer 0"}}},
      {"wrap of the bound image", gl_set_wrap, {0, 0, 1, 1},
       {{"tex_parameter 0x2802 0x812F", "tex_parameter 0x2803 0x812F"}, {},
        {"tex_parameter 0x2802 0x2901", "tex_parameter 0x2803 0x2901"}, {}}},
      {"filters of the bound image (min * 10 + mag)",
       [](int32_t v) { gl_set_filters(v / 10, v % 10); }, {0, 0, 11, 10, 10},
       {{"tex_parameter 0x2801 0x2600", "tex_parameter 0x2800 0x2600"}, {},
        {"tex_parameter 0x2801 0x2601", "tex_parameter 0x2800 0x2601"},
        {"tex_parameter 0x2800 0x2600"}, {}}},
      {"mode: two-dimensional set-up once", gl_set_mode, {1, 1, 0},
       {{"color_4f", "disable 0x0B57", "disable 0x0B50", "enable 0x0BE2", "blend_func_separate",
         "enable 0x0DE1", "enable_client_state 0x8074", "enable_client_state 0x8078",
         "cull_face 0x0405", "matrix_mode", "load_identity", "ortho 640x400", "matrix_mode",
         "load_identity", "scale", "translate", "viewport 640x400"},
        {}, {}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh renderer, which the expectations rely on: the first value of
    // every case is a change and makes its calls.
    gl_recorder::renderer_fresh();
    uint32_t pixels[4] = {};
    // The wrap and filter setters act on the bound image, so a 2x2 image is created and bound
    // before any value is set.
    hw_image_bind(hw_image_create(2, 2, pixels, 0));
    for (size_t i = 0; i < c.values.size(); ++i) {
      // Cleared before each step so that the comparison covers only the calls of that one value.
      Calls.clear();
      c.set(c.values[i]);
      EXPECT_EQ(Calls, c.calls[i]) << c.name << ", value " << c.values[i] << " (step " << i + 1
                                   << ")";
    }
  }
}

TEST(GlStateCache, BlendsWithThePlainFunctionWithoutFramebufferObjects) {
  // With the argument 0 the renderer is set up without framebuffer objects. Blend then uses
  // blend_func instead of blend_func_separate, and target 0, which binds framebuffer 0 in the
  // first test, makes no call at all.
  gl_recorder::renderer_fresh(0);
  gl_set_blend(1);
  EXPECT_EQ(Calls, (std::vector<std::string>{"enable 0x0BE2", "blend_func"}));
  Calls.clear();
  gl_set_target(0);
  EXPECT_TRUE(Calls.empty()) << gl_recorder::listing();
}

TEST(GlStateCache, AQuadDrawnAgainCostsOnlyTheDrawing) {
  gl_recorder::renderer_fresh();
  std::vector<uint32_t> pixels(640 * 400);
  int32_t image = hw_image_create(640, 400, pixels.data(), 0);
  Calls.clear();
  draw_image_quad(0, 0, 639, 399, image, 0, 0, 0, 639, 399, 0, 0);
  // A new texture gets its filters and wrap once.
  EXPECT_EQ(gl_recorder::count("tex_parameter"), 4) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("bind_texture"), 1) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("draw_arrays 4"), 1) << gl_recorder::listing();

  Calls.clear();
  draw_image_quad(0, 0, 639, 399, image, 0, 0, 0, 639, 399, 0, 0);
  // Everything but the geometry is cached by now. The pixel bounds 0..639 and 0..399 show up in
  // the vertex pointer as 0,0 to 640,400.
  EXPECT_EQ(Calls, (std::vector<std::string>{"vertex_pointer 0,0 640,400", "tex_coord_pointer",
                                             "draw_arrays 4"}));

  // After a reshape forgets the mode, only the two-dimensional set-up comes back.
  Calls.clear();
  gl_set_mode(0);
  // A different destination size must change the projection, which the test checks through the
  // ortho call, while the texture's parameters and binding stay cached.
  DestinationWidth = 800;
  DestinationHeight = 500;
  draw_image_quad(0, 0, 639, 399, image, 0, 0, 0, 639, 399, 0, 0);
  EXPECT_EQ(gl_recorder::count("ortho 800x500"), 1) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("tex_parameter"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("bind_texture"), 0) << gl_recorder::listing();
}

TEST(GlStateCache, ResetModeForgetsEveryCachedState) {
  gl_recorder::renderer_fresh();
  gl_set_target(0);
  gl_set_blend(0);
  gl_set_depth(1);
  gl_set_cull(1);
  gl_set_mode(3);
  // Every cached field ends as -1 and the mode as 0, so the next request for any value differs
  // from the cache and makes its calls.
  EXPECT_EQ(GlState.target, -1);
  EXPECT_EQ(GlState.bound_image, -1);
  EXPECT_EQ(GlState.mode, 0);
  EXPECT_EQ(GlState.blend, -1);
  EXPECT_EQ(GlState.depth, -1);
  EXPECT_EQ(GlState.cull, -1);
  EXPECT_EQ(gl_recorder::count("disable 0x0BE2"), 2) << gl_recorder::listing();
  // The next requests are made again, even for the values set before.
  Calls.clear();
  gl_set_blend(0);
  gl_set_target(0);
  EXPECT_EQ(Calls, (std::vector<std::string>{"disable 0x0BE2", "bind_framebuffer 0"}));
}

}  // namespace
