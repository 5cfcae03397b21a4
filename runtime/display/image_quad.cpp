// Drawing one image rectangle as a single textured quad from client-side arrays, and the
// black bars beside a letterboxed frame, which are the same quad from a 1 x 1 black image.
#include "runtime/display/gl_calls.h"
#include "runtime/display/renderer.h"

#include <GL/gl.h>

#include <utility>

// Made at the first letterboxed pass; lives until exit.
int32_t LetterboxImage = 0;

namespace {

// Texture coordinates a hair inside the outer pixels' edges, so that nearest filtering never
// picks a neighbour outside the rectangle.
void texture_span(int32_t first, int32_t last, int32_t size, float& near_edge, float& far_edge) {
  const float n = static_cast<float>(size);
  if (first <= last) {
    near_edge = (static_cast<float>(first) + 0.01f) / n;
    far_edge = (static_cast<float>(last) + 0.99f) / n;
  } else {
    near_edge = (static_cast<float>(first) + 0.99f) / n;
    far_edge = (static_cast<float>(last) + 0.01f) / n;
  }
}

}  // namespace

void draw_image_quad(int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t src, int32_t dst,
                     int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t blend,
                     int32_t smooth) {
  if (dst < 0) dst = 0;
  // A mirrored destination becomes a mirrored source.
  if (dx2 < dx1) std::swap(dx1, dx2), std::swap(sx1, sx2);
  if (dy2 < dy1) std::swap(dy1, dy2), std::swap(sy1, sy2);
  gl_set_target(dst);
  gl_set_mode(1);
  if (dst == 0) {
    WindowRect r = map_rect_to_window(Viewport, dx1, dy1, dx2, dy2);
    dx1 = r.x1, dy1 = r.y1, dx2 = r.x2, dy2 = r.y2;
  }
  hw_image_bind(src);
  HardwareImage* image = hw_image_at(src);
  if (image == nullptr) return;
  gl_set_filters(smooth ? 1 : 0, smooth ? 1 : 0);
  gl_set_blend(blend);
  gl_set_depth(0);
  gl_set_cull(0);
  gl_set_wrap(0);

  float u_left, u_right, v_top, v_bottom;
  texture_span(sx1, sx2, image->width, u_left, u_right);
  texture_span(sy1, sy2, image->height, v_top, v_bottom);
  const int32_t vertices[8] = {dx1, dy1, dx2 + 1, dy1, dx1, dy2 + 1, dx2 + 1, dy2 + 1};
  const float coordinates[8] = {u_left, v_top,    u_right, v_top,
                                u_left, v_bottom, u_right, v_bottom};
  Gl.vertex_pointer(2, GL_INT, 0, vertices);
  Gl.tex_coord_pointer(2, GL_FLOAT, 0, coordinates);
  Gl.draw_arrays(GL_TRIANGLE_STRIP, 0, 4);
}

void letterbox_bars_draw() {
  const ViewportRect& v = Viewport;
  if (v.letterbox == 0) return;
  if (LetterboxImage == 0) {
    uint32_t black = 0;
    LetterboxImage = hw_image_create(1, 1, &black, 0);
  }
  if (v.letterbox == 1) {
    int32_t before = static_cast<int32_t>(static_cast<float>(-v.x0) / v.scale_x - 1.0f);
    int32_t after =
        static_cast<int32_t>(static_cast<float>(DestinationWidth - v.x0 - 1) / v.scale_x + 1.0f);
    draw_image_quad(before, 0, -1, SourceHeight - 1, LetterboxImage, 0, 0, 0, 0, 0, 0, 0);
    draw_image_quad(SourceWidth, 0, after, SourceHeight - 1, LetterboxImage, 0, 0, 0, 0, 0, 0, 0);
  } else {
    int32_t before = static_cast<int32_t>(static_cast<float>(-v.y0) / v.scale_y - 1.0f);
    int32_t after = static_cast<int32_t>(
        static_cast<float>(DestinationHeight - v.y0 - 1) / v.scale_y + 1.0f);
    draw_image_quad(0, before, SourceWidth - 1, -1, LetterboxImage, 0, 0, 0, 0, 0, 0, 0);
    draw_image_quad(0, SourceHeight, SourceWidth - 1, after, LetterboxImage, 0, 0, 0, 0, 0, 0,
                    0);
  }
}
