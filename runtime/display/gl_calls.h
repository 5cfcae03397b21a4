// Every OpenGL, GLU and window-library call the renderer makes goes through this one table,
// so that the renderer's decisions (which state changes it skips, what it uploads and draws)
// can be watched without a window or an OpenGL context: a test puts its own functions in.
#pragma once

#include <cstdint>

// The few OpenGL types the renderer passes, by their fixed widths, so that a reader of this
// table does not need the OpenGL headers.
using GlEnum = uint32_t;
using GlBits = uint32_t;

struct GlCalls {
  // Textures.
  void (*gen_textures)(int32_t count, uint32_t* names);
  void (*delete_textures)(int32_t count, const uint32_t* names);
  void (*bind_texture)(GlEnum target, uint32_t name);
  void (*tex_image_2d)(GlEnum target, int32_t level, int32_t internal_format, int32_t width,
                       int32_t height, int32_t border, GlEnum format, GlEnum type,
                       const void* pixels);
  // Rows of a texture replaced in place: x, y, width, height of the part, from pixels laid
  // out as the part's rows one after another.
  void (*tex_sub_image_2d)(GlEnum target, int32_t level, int32_t x, int32_t y, int32_t width,
                           int32_t height, GlEnum format, GlEnum type, const void* pixels);
  int32_t (*build_2d_mipmaps)(GlEnum target, int32_t internal_format, int32_t width,
                              int32_t height, GlEnum format, GlEnum type, const void* pixels);
  void (*tex_parameter)(GlEnum target, GlEnum name, int32_t value);
  GlEnum (*get_error)();
  // Framebuffer objects (only called when FramebufferObjectsAvailable is 1).
  void (*gen_framebuffers)(int32_t count, uint32_t* names);
  void (*delete_framebuffers)(int32_t count, const uint32_t* names);
  void (*bind_framebuffer)(GlEnum target, uint32_t name);
  void (*framebuffer_texture_2d)(GlEnum target, GlEnum attachment, GlEnum texture_target,
                                 uint32_t texture, int32_t level);
  // Fixed-function state.
  void (*enable)(GlEnum capability);
  void (*disable)(GlEnum capability);
  void (*blend_func)(GlEnum source, GlEnum destination);
  void (*blend_func_separate)(GlEnum source_rgb, GlEnum destination_rgb, GlEnum source_alpha,
                              GlEnum destination_alpha);
  void (*depth_mask)(uint8_t write);
  void (*front_face)(GlEnum mode);
  void (*cull_face)(GlEnum mode);
  void (*color_4f)(float red, float green, float blue, float alpha);
  void (*enable_client_state)(GlEnum array);
  void (*disable_client_state)(GlEnum array);
  // Matrices and the viewport.
  void (*matrix_mode)(GlEnum mode);
  void (*load_identity)();
  void (*ortho)(double left, double right, double bottom, double top, double near_plane,
                double far_plane);
  void (*ortho_2d)(double left, double right, double bottom, double top);
  void (*scale)(float x, float y, float z);
  void (*translate)(float x, float y, float z);
  void (*viewport)(int32_t x, int32_t y, int32_t width, int32_t height);
  // Clearing and drawing.
  void (*clear)(GlBits buffers);
  void (*vertex_pointer)(int32_t size, GlEnum type, int32_t stride, const void* pointer);
  void (*tex_coord_pointer)(int32_t size, GlEnum type, int32_t stride, const void* pointer);
  void (*draw_arrays)(GlEnum mode, int32_t first, int32_t count);
  // The window.
  void (*reshape_window)(int32_t width, int32_t height);
  void (*full_screen)();
  void (*post_redisplay)();
  void (*swap_buffers)();
};

// The calls in force. Starts as gl_calls_real(); written only by tests, before the
// renderer runs. Window thread.
extern GlCalls Gl;

// The table of the real OpenGL, GLU and freeglut functions.
GlCalls gl_calls_real();
