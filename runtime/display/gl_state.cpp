// The cache in front of every OpenGL state change the renderer makes: each setter compares
// with what it last set and calls OpenGL only for a real change. The per-image filter and
// wrap words live in the image's record, so a new texture gets its parameters once.
#include "runtime/display/display.h"
#include "runtime/display/gl_calls.h"
#include "runtime/display/renderer.h"
#include "runtime/util/shared_word.h"

#include <GL/glew.h>

GlStateCache GlState = {-1, -1, 0, -1, -1, -1};

namespace {

bool framebuffer_objects() { return load_acquire(FramebufferObjectsAvailable) != 0; }

// The image's framebuffer object, made on first use with the image's texture as its colour.
void image_target_bind(int32_t index) {
  HardwareImage* image = hw_image_at(index);
  if (image == nullptr || !framebuffer_objects()) return;
  if (image->framebuffer != 0) {
    Gl.bind_framebuffer(GL_FRAMEBUFFER_EXT, image->framebuffer);
    return;
  }
  if (image->texture == 0) hw_image_bind(index);
  Gl.gen_framebuffers(1, &image->framebuffer);
  Gl.bind_framebuffer(GL_FRAMEBUFFER_EXT, image->framebuffer);
  Gl.framebuffer_texture_2d(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                            image->texture, 0);
  Gl.color_4f(1.0f, 1.0f, 1.0f, 1.0f);
  hw_image_bind(-1);
}

// Origin at the top-left pixel, y growing downward, one unit per window pixel.
void window_projection() {
  Gl.matrix_mode(GL_PROJECTION);
  Gl.load_identity();
  Gl.ortho(0.0, DestinationWidth, 0.0, DestinationHeight, -1.0, 1.0);
  Gl.matrix_mode(GL_MODELVIEW);
  Gl.load_identity();
  Gl.scale(1.0f, -1.0f, 1.0f);
  Gl.translate(0.0f, static_cast<float>(-DestinationHeight), 0.0f);
  Gl.viewport(0, 0, DestinationWidth, DestinationHeight);
}

void image_projection(int32_t index) {
  HardwareImage* image = hw_image_at(index);
  int32_t w = image != nullptr ? image->width : 1;
  int32_t h = image != nullptr ? image->height : 1;
  Gl.matrix_mode(GL_PROJECTION);
  Gl.load_identity();
  Gl.ortho_2d(0.0, w, 0.0, h);
  Gl.matrix_mode(GL_MODELVIEW);
  Gl.load_identity();
  Gl.viewport(0, 0, w, h);
}

void two_dimensional_setup(int32_t previous_mode) {
  if (previous_mode != 2) {
    Gl.color_4f(1.0f, 1.0f, 1.0f, 1.0f);
    Gl.disable(GL_COLOR_MATERIAL);
    Gl.disable(GL_LIGHTING);
    gl_set_blend(1);
    Gl.enable(GL_TEXTURE_2D);
    Gl.enable_client_state(GL_VERTEX_ARRAY);
    Gl.enable_client_state(GL_TEXTURE_COORD_ARRAY);
    Gl.cull_face(GL_BACK);
  }
  if (GlState.target > 0) {
    image_projection(GlState.target);
  } else {
    window_projection();
  }
}

// Every cached state back to "not yet set", and OpenGL back to what that stands for.
void state_reset() {
  if (framebuffer_objects()) Gl.bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
  Gl.bind_texture(GL_TEXTURE_2D, 0);
  Gl.disable(GL_BLEND);
  Gl.disable(GL_DEPTH_TEST);
  Gl.depth_mask(GL_TRUE);
  Gl.disable(GL_CULL_FACE);
  renderer_state_reset();
}

}  // namespace

void renderer_state_reset() { GlState = {-1, -1, 0, -1, -1, -1}; }

void gl_set_target(int32_t target) {
  if (target == GlState.target) return;
  gl_set_mode(0);
  GlState.target = target;
  if (target == 0) {
    if (framebuffer_objects()) Gl.bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
  } else if (target > 0) {
    image_target_bind(target);
  }
}

void gl_set_mode(int32_t mode) {
  if (mode == GlState.mode) return;
  int32_t previous = GlState.mode;
  switch (mode) {
    case 0:
      GlState.mode = 0;
      break;
    case 1:
      two_dimensional_setup(previous);
      GlState.mode = 1;
      break;
    case 2:
      // The perspective belongs to the triangle statements, which this program does not
      // have; the word keeps the two-dimensional set-up from being taken as current.
      GlState.mode = 2;
      break;
    case 3:
      state_reset();
      break;
    default:
      break;
  }
}

void gl_set_filters(int32_t min_linear, int32_t mag_linear) {
  HardwareImage* image = hw_image_at(GlState.bound_image);
  if (image == nullptr) return;
  GlEnum plain = image->mipmapped ? GL_LINEAR : GL_NEAREST;
  if (image->cached_min_filter != min_linear) {
    Gl.tex_parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_linear ? GL_LINEAR : plain);
    image->cached_min_filter = min_linear;
  }
  if (image->cached_mag_filter != mag_linear) {
    Gl.tex_parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_linear ? GL_LINEAR : plain);
    image->cached_mag_filter = mag_linear;
  }
}

void gl_set_wrap(int32_t repeat) {
  HardwareImage* image = hw_image_at(GlState.bound_image);
  if (image == nullptr || image->cached_wrap == repeat) return;
  int32_t wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  Gl.tex_parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  Gl.tex_parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  image->cached_wrap = repeat;
}

void gl_set_blend(int32_t blend) {
  if (blend == GlState.blend) return;
  GlState.blend = blend;
  if (blend == 0) {
    Gl.disable(GL_BLEND);
    return;
  }
  Gl.enable(GL_BLEND);
  // Alpha adds up, so that drawing into an image keeps it opaque where it was opaque.
  if (framebuffer_objects()) {
    Gl.blend_func_separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  } else {
    Gl.blend_func(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void gl_set_depth(int32_t depth) {
  if (depth == GlState.depth) return;
  GlState.depth = depth;
  if (depth == 0) {
    Gl.disable(GL_DEPTH_TEST);
    return;
  }
  Gl.enable(GL_DEPTH_TEST);
  Gl.depth_mask(depth == 1 ? GL_TRUE : GL_FALSE);
}

void gl_set_cull(int32_t cull) {
  if (cull == GlState.cull) return;
  GlState.cull = cull;
  if (cull == 0) {
    Gl.disable(GL_CULL_FACE);
    return;
  }
  Gl.front_face(cull == 1 ? GL_CW : GL_CCW);
  Gl.enable(GL_CULL_FACE);
}
