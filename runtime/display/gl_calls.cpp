// The real functions behind the renderer's call table. The extension entry points are read
// at call time, because GLEW fills them only once the window's context exists.
#include "runtime/display/gl_calls.h"
#include "runtime/platform/window_events.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

// Builds the renderer's call table from captureless lambdas, which convert to the table's plain
// function pointers, each forwarding its arguments unchanged to one OpenGL, GLU or freeglut
// function. Building the table makes no OpenGL call, so it needs no context. The only extra work
// is in the two window-size entries, which update the platform layer's fixed size before freeglut
// acts. The result becomes the initial value of Gl.
GlCalls gl_calls_real() {
  GlCalls c{};
  c.gen_textures = [](int32_t n, uint32_t* names) { glGenTextures(n, names); };
  c.delete_textures = [](int32_t n, const uint32_t* names) { glDeleteTextures(n, names); };
  c.bind_texture = [](GlEnum target, uint32_t name) { glBindTexture(target, name); };
  c.tex_image_2d = [](GlEnum target, int32_t level, int32_t internal_format, int32_t width,
                      int32_t height, int32_t border, GlEnum format, GlEnum type,
                      const void* pixels) {
    glTexImage2D(target, level, internal_format, width, height, border, format, type, pixels);
  };
  c.tex_sub_image_2d = [](GlEnum target, int32_t level, int32_t x, int32_t y, int32_t width,
                          int32_t height, GlEnum format, GlEnum type, const void* pixels) {
    glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
  };
  c.build_2d_mipmaps = [](GlEnum target, int32_t internal_format, int32_t width, int32_t height,
                          GlEnum format, GlEnum type, const void* pixels) -> int32_t {
    // GLU's status is handed back as is: zero means the mipmaps were built, anything else is a GLU
    // error code.
    return gluBuild2DMipmaps(target, internal_format, width, height, format, type, pixels);
  };
  c.tex_parameter = [](GlEnum target, GlEnum name, int32_t value) {
    glTexParameteri(target, name, value);
  };
  c.get_error = []() -> GlEnum { return glGetError(); };
  c.gen_framebuffers = [](int32_t n, uint32_t* names) { glGenFramebuffersEXT(n, names); };
  c.delete_framebuffers = [](int32_t n, const uint32_t* names) {
    glDeleteFramebuffersEXT(n, names);
  };
  c.bind_framebuffer = [](GlEnum target, uint32_t name) { glBindFramebufferEXT(target, name); };
  c.framebuffer_texture_2d = [](GlEnum target, GlEnum attachment, GlEnum texture_target,
                                uint32_t texture, int32_t level) {
    glFramebufferTexture2DEXT(target, attachment, texture_target, texture, level);
  };
  c.enable = [](GlEnum capability) { glEnable(capability); };
  c.disable = [](GlEnum capability) { glDisable(capability); };
  c.blend_func = [](GlEnum source, GlEnum destination) { glBlendFunc(source, destination); };
  // The separate alpha factors are what gl_set_blend uses when framebuffer objects are available,
  // so alpha drawn into an image adds up instead of being blended like colour.
  c.blend_func_separate = [](GlEnum sr, GlEnum dr, GlEnum sa, GlEnum da) {
    glBlendFuncSeparateEXT(sr, dr, sa, da);
  };
  // GLboolean is an unsigned byte, so callers pass GL_TRUE or GL_FALSE through this narrow type
  // unchanged.
  c.depth_mask = [](uint8_t write) { glDepthMask(write); };
  c.front_face = [](GlEnum mode) { glFrontFace(mode); };
  c.cull_face = [](GlEnum mode) { glCullFace(mode); };
  c.color_4f = [](float r, float g, float b, float a) { glColor4f(r, g, b, a); };
  c.enable_client_state = [](GlEnum array) { glEnableClientState(array); };
  c.disable_client_state = [](GlEnum array) { glDisableClientState(array); };
  c.matrix_mode = [](GlEnum mode) { glMatrixMode(mode); };
  c.load_identity = []() { glLoadIdentity(); };
  c.ortho = [](double l, double r, double b, double t, double n, double f) {
    glOrtho(l, r, b, t, n, f);
  };
  // GLU's form of glOrtho with near and far fixed at -1 and 1; image_projection uses it, while
  // window_projection needs the full call for its y-flip set-up.
  c.ortho_2d = [](double l, double r, double b, double t) { gluOrtho2D(l, r, b, t); };
  c.scale = [](float x, float y, float z) { glScalef(x, y, z); };
  c.translate = [](float x, float y, float z) { glTranslatef(x, y, z); };
  c.viewport = [](int32_t x, int32_t y, int32_t w, int32_t h) { glViewport(x, y, w, h); };
  c.clear = [](GlBits buffers) { glClear(buffers); };
  c.vertex_pointer = [](int32_t size, GlEnum type, int32_t stride, const void* pointer) {
    glVertexPointer(size, type, stride, pointer);
  };
  c.tex_coord_pointer = [](int32_t size, GlEnum type, int32_t stride, const void* pointer) {
    glTexCoordPointer(size, type, stride, pointer);
  };
  c.draw_arrays = [](GlEnum mode, int32_t first, int32_t count) {
    glDrawArrays(mode, first, count);
  };
  // The window manager is told the window's new fixed size before it is asked for it, and
  // that the size is free before full screen: it would hold the window to the old one.
  c.reshape_window = [](int32_t w, int32_t h) {
    platform_window_size_fix(w, h);
    glutReshapeWindow(w, h);
  };
  c.full_screen = []() {
    // Zero by zero is how the platform layer is told the size is no longer fixed.
    platform_window_size_fix(0, 0);
    glutFullScreen();
  };
  // Only asks freeglut to run the display callback soon; nothing is drawn inside this call.
  c.post_redisplay = []() { glutPostRedisplay(); };
  c.swap_buffers = []() { glutSwapBuffers(); };
  return c;
}

// Initialised dynamically at program start, so its pointers are null until this file's static
// initialisation has run; no static initialiser elsewhere may call through it.
GlCalls Gl = gl_calls_real();
