// The renderer on the window thread: hardware images (textures in an item list), the
// hardware graphics commands queued for presentation, the cache in front of every OpenGL
// state change, the viewport arithmetic and the drawing of one textured quad.
#pragma once

#include "runtime/display/frame_ring.h"
#include "runtime/util/item_list.h"

#include <atomic>
#include <cstdint>

// THREADING: everything here runs on the window thread except what is marked otherwise.
// The program thread releases hardware images (hw_image_release: the valid word, then an
// HGC of type 2) and issues commands (hgc_issue), which also removes the executed ones.
// A command is filled completely before the issuer links it (release on `next` and on
// HgcFirst); the renderer follows the links with acquire and marks a command executed with
// release after it is done with it, which is what lets the issuer remove it.

// ---- Hardware images ------------------------------------------------------------------------
constexpr int32_t HARDWARE_IMAGE_HANDLE_BASE = -16777216;
constexpr int32_t HARDWARE_IMAGE_HANDLE_END = -8388608;  // first handle that is not one
constexpr int32_t HW_IMAGE_DEFER = 1;  // keep the pixels and upload at the first bind
constexpr int32_t HW_IMAGE_COPY = 2;   // with HW_IMAGE_DEFER: copy them, the caller keeps its own

// One texture. Renderer-owned except `valid`.
struct HardwareImage {
  int32_t width;
  int32_t height;
  uint32_t texture;       // 0 while the upload is deferred
  uint32_t framebuffer;   // 0 until first used as a render target
  uint32_t depth_texture; // 0 until needed
  uint32_t* pending_pixels;  // owned by the image until uploaded
  int32_t blending_disabled;
  int32_t depth_mode;
  // 1 while the handle resolves. Writers: hw_image_create (1), hw_image_release (program
  // thread, 0). Readers: hw_image_lookup on any thread (acquire).
  std::atomic<int32_t> valid;
  int32_t cached_mag_filter;  // -1 not yet set, 0 image default, 1 linear
  int32_t cached_min_filter;
  int32_t cached_wrap;        // -1 not yet set, 0 clamp to edge, 1 repeat
  int32_t mipmapped;
};

// Hardware images and commands. Created at start-up; live until the process ends.
extern ItemList* HardwareImageList;
extern ItemList* HgcList;

// The new image's index. Flags 0 upload now (the caller keeps its pixels); HW_IMAGE_DEFER
// keeps them for the first bind: copied with HW_IMAGE_COPY, else taken over (the image
// frees them after the upload). Ends the process when the list cannot grow.
int32_t hw_image_create(int32_t width, int32_t height, uint32_t* pixels, int32_t flags);
// The record of a live, valid handle; null otherwise. Any thread.
HardwareImage* hw_image_lookup(int32_t handle);
// The record of a live index, valid or not; null otherwise.
HardwareImage* hw_image_at(int32_t index);
// Program thread: the handle stops resolving at once; the texture goes at a later pass.
void hw_image_release(int32_t handle);
// Replaces pixel rows first..last of an uploaded image's texture in place, from a whole
// image's pixels (width x height). False, with the texture's contents unknown, when the
// image has no plain texture (deferred, or built with mipmaps), the rows are out of range,
// or OpenGL reports an error.
bool hw_image_rows_upload(int32_t index, const uint32_t* pixels, int32_t first, int32_t last);
// Binds the image's texture, uploading deferred pixels first; -1 forgets the binding.
void hw_image_bind(int32_t index);
// Deletes the image's OpenGL objects and pixels and releases its index.
void free_hardware_img(int32_t index);

// ---- Hardware graphics commands -------------------------------------------------------------
enum : int32_t {
  HGC_DRAW_RECT = 1,
  HGC_FREE_DEFERRED = 2,
  HGC_FREE = 3,
  HGC_TRIANGLE_2D = 4,
  HGC_TRIANGLE_3D = 5,
  HGC_CLEAR_DEPTH = 6,
};
constexpr int32_t HGC_PARAMETER_BYTES = 76;

struct Hgc {
  int64_t order;  // NextFrameOrder at issue
  // Writer: the issuer (program thread), release, once the next command is complete.
  // Reader: the renderer (acquire), the issuer's removal.
  std::atomic<int32_t> next;
  int32_t spare;
  int64_t type;
  int32_t source;       // image index to draw from or to free
  int32_t destination;  // > 0 hardware image index; 0 hardware layer; -1 second hardware layer
  uint8_t parameters[HGC_PARAMETER_BYTES];
  // Writer: the renderer (release), 0 -> 1. Reader: the issuer's removal (acquire).
  std::atomic<int32_t> executed;
};

// The parameters of an image-rectangle command (HGC_DRAW_RECT), at the start of `parameters`.
struct HgcRect {
  int32_t dx1, dy1, dx2, dy2;
  int32_t sx1, sy1, sx2, sy2;
  int32_t blend, smooth;
};

// Indices into HgcList, 0 for none.
// HgcFirst, HgcLast — writer: the issuer (program thread). Reader: the renderer (acquire).
extern std::atomic<int32_t> HgcFirst;
extern std::atomic<int32_t> HgcLast;
// Writer: the renderer. Reader: the issuer's removal (acquire).
extern std::atomic<int32_t> HgcLastExecuted;
// Writers: the renderer 0 -> first executed command, the removal to the first command it
// keeps; both by compare-and-swap, so neither undoes the other.
extern std::atomic<int32_t> HgcOldestKept;
// Renderer: whether an issued command has not been executed yet.
bool hgc_waiting();

// Program thread: removes the executed commands, then appends a command stamped with
// NextFrameOrder. Returns its index.
int32_t hgc_issue(int32_t type, int32_t source, int32_t destination, const void* parameters,
                  int32_t parameter_bytes);
// Program thread: removes every command from HgcOldestKept on whose successor is older than
// the last executed command, re-issuing a deferred free it meets as an immediate one.
void hgc_remove_executed();

// One pass of the renderer over the commands, for one call of display_callback.
struct HgcWalk {
  int64_t latest;         // LatestFrameOrder as the pass read it
  int32_t caught_up;      // 1 once the catch-up has run
  int32_t current_start;  // where the catch-up stopped: the last command it passed, 0 none
  int32_t stopped;        // 1 after a missing command: the walk is over for this pass
};
HgcWalk hgc_walk_begin(int64_t latest);
// Executes the commands of one hardware layer (destination 0 or -1).
void hgc_execute_layer(HgcWalk& walk, int32_t destination);

// ---- OpenGL state cache ---------------------------------------------------------------------
struct GlStateCache {
  int32_t target;       // -1 not yet set, 0 window, else an image index
  int32_t bound_image;  // -1 none
  int32_t mode;         // 0 none, 1 two-dimensional, 2 three-dimensional
  int32_t blend;        // -1 not yet set
  int32_t depth;
  int32_t cull;
};
extern GlStateCache GlState;

void gl_set_target(int32_t target);
void gl_set_mode(int32_t mode);
void gl_set_filters(int32_t min_linear, int32_t mag_linear);
void gl_set_wrap(int32_t repeat);
void gl_set_blend(int32_t blend);
void gl_set_depth(int32_t depth);
void gl_set_cull(int32_t cull);

// ---- Viewport --------------------------------------------------------------------------------
struct ViewportInputs {
  int32_t source_width, source_height;  // the frame
  int32_t dest_width, dest_height;      // the window's client area
  int32_t full_screen_mode;             // 0 windowed, 1 stretched, 2 keeping the aspect ratio
  int32_t full_screen_smooth;
  int32_t resize_mode;
};

struct ViewportRect {
  int32_t x0, y0, x1, y1;  // inclusive window pixels that show the frame
  int32_t width, height;
  float scale_x, scale_y;
  int32_t letterbox;  // 0 none, 1 bars left and right, 2 bars top and bottom
  int32_t smooth;     // 1 draw the frame with linear filtering
};

struct WindowRect {
  int32_t x1, y1, x2, y2;
};

ViewportRect compute_viewport(const ViewportInputs& in);
// Frame pixels (corners inclusive) to window pixels through the viewport.
WindowRect map_rect_to_window(const ViewportRect& viewport, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2);

// The viewport of the current drawing pass and the window size it was made for.
extern ViewportRect Viewport;
extern int32_t DestinationWidth;
extern int32_t DestinationHeight;
extern int32_t SourceWidth;
extern int32_t SourceHeight;

// ---- Drawing ---------------------------------------------------------------------------------
void draw_image_quad(int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t src, int32_t dst,
                     int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t blend,
                     int32_t smooth);
// Black over the window outside the viewport, when the viewport letterboxes the frame.
void letterbox_bars_draw();
// The 1 x 1 black image the bars are drawn from; 0 until the first letterboxed pass.
extern int32_t LetterboxImage;

// ---- Frame choice ----------------------------------------------------------------------------
// What the ring looked like and what the renderer makes of it; no side effects.
struct FrameChoice {
  int32_t shown;   // slot in FRAME_SHOWN, -1 none
  int32_t chosen;  // slot to present, -1 none
  int32_t frees;   // bit i: slot i becomes FRAME_FREE once chosen is shown
};
FrameChoice frame_choose(const int32_t states[FRAME_SLOT_COUNT],
                         const int64_t orders[FRAME_SLOT_COUNT]);
// Chooses on the live ring and makes the transitions by compare-and-swap. The chosen slot
// is FRAME_SHOWN afterwards (its pixels are ours until it is freed); `shown` is the slot
// that was shown before the call.
FrameChoice frame_take(SoftwareFrame ring[FRAME_SLOT_COUNT]);
// Whether a ready slot holds a frame newer than the shown one; looks, changes nothing. A
// frame published after the caller read LatestFrameOrder may be missed: it moves that
// order on again.
bool frame_newer_ready(const SoftwareFrame ring[FRAME_SLOT_COUNT]);

// ---- Presentation state (window thread) ------------------------------------------------------
extern int32_t SoftwareScreenHardwareFrame;
// The order of the frame SoftwareScreenHardwareFrame's texture holds; 0 when unknown.
extern int64_t SoftwareTextureOrder;
extern int32_t DisplayBusy;
extern int32_t SoftwareLayer, HardwareLayer, Hardware1Layer;
extern int32_t PreviousWindowWidth, PreviousWindowHeight;
extern int32_t LastFrameWidth, LastFrameHeight;
extern int32_t ReshapePending;
extern int32_t WindowLockedToFrame;
extern int32_t ResizeMode;
