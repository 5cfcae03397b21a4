// The emulated screen: every drawing surface (text page, graphics page, program image) as an
// ImageRecord in the image table, the page selections, screen modes with WIDTH and COLOR,
// the palettes, the pixel primitives, and the text output engine (PRINT, CLS, VIEW PRINT).
// All statements here run on the program thread; see THREADING in image_table.cpp.
#pragma once

#include "runtime/util/fault_countdown.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct BasicString;

// ---- The image record ------------------------------------------------------------------
// One drawing surface. The layout is fixed byte for byte (little-endian) because the record
// is written as it stands into the CHAIN hand-over file. The three "address" fields hold the
// low 32 bits of this process's pointers, which mean nothing to another process; the
// pointers themselves live next to the record in its ImageSlot (image_data, image_palette).
struct ImageRecord {
  uint32_t lock_record;         // memory-block lock record held for this image (address)
  uint32_t reserved_4;
  uint64_t lock_id;             // 0 = the image holds no lock
  uint8_t in_use;               // 1 while the slot holds an image
  uint8_t is_text;              // 1 = character cells, 0 = pixels
  uint8_t reserved_18;
  uint8_t padding_19;
  uint16_t width;               // columns (text) or pixels
  uint16_t height;              // rows (text) or pixels
  uint8_t bytes_per_pixel;      // 2 text cells, 1 palette images, 4 32-bit images
  uint8_t bits_per_pixel;
  uint16_t padding_26;
  uint32_t colour_mask;         // 2^bits_per_pixel - 1 (0xFFFFFFFF for 32 bits)
  uint16_t mode;                // 0, 1, 2, 7 to 13, 32 or 256
  uint16_t padding_34;
  uint32_t foreground;          // palette index, or 0xAARRGGBB on 32-bit images
  uint32_t background;
  uint32_t draw_colour;         // colour of the last point plotted
  int32_t font;                 // font number (runtime/screen/fonts.h)
  int16_t view_top;             // text scrolling window, 1-based inclusive rows
  int16_t view_bottom;
  int16_t cursor_column;        // 1-based; pixel x + 1 with a proportional font
  int16_t cursor_row;           // 1-based
  uint8_t cursor_visible;
  uint8_t cursor_start;         // scan lines 0 to 31
  uint8_t cursor_stop;
  uint8_t padding_63;
  uint32_t data;                // cells or pixels (address)
  uint32_t flags;               // IMAGE_PALETTE_OWNED | IMAGE_SCREEN_PAGE | IMAGE_DATA_OWNED
  uint32_t palette;             // 256 x 0xAARRGGBB (address), 0 for 32-bit images
  int32_t transparent_colour;   // palette index drawn as transparent, -1 = none
  uint8_t blend_disabled;       // 32-bit images: 1 = pixel writes replace
  uint8_t pending_newline;      // cursor parked after the last column: 0 none, 1 or 2
  uint8_t print_mode;           // glyphs on pixels: 1 keep background, 2 only background, 3 fill
  uint8_t padding_83;           // start of the graphics-state block
  int32_t view_x1, view_y1, view_x2, view_y2;   // graphics viewport, inclusive pixels
  int32_t view_origin_x, view_origin_y;
  float last_x, last_y;                         // graphics cursor
  uint8_t coord_mode;           // 0 pixels, 1 viewport-relative, 2 WINDOW coordinates
  uint8_t padding_117[3];
  float window_scale_x, window_scale_y;
  float window_offset_x, window_offset_y;
  float window_x1, window_y1, window_x2, window_y2;
  double draw_angle;
  double draw_scale;
  uint8_t reserved_168[8];
};

constexpr size_t IMAGE_RECORD_SIZE = 176;
// The graphics-state block that SCREEN copies between pages: offsets 83 to 167.
constexpr size_t GRAPHICS_STATE_OFFSET = 83;
constexpr size_t GRAPHICS_STATE_SIZE = 85;

static_assert(std::endian::native == std::endian::little, "the stored layout is little-endian");
static_assert(std::is_standard_layout_v<ImageRecord>);
static_assert(sizeof(ImageRecord) == IMAGE_RECORD_SIZE);
static_assert(offsetof(ImageRecord, lock_record) == 0);
static_assert(offsetof(ImageRecord, reserved_4) == 4);
static_assert(offsetof(ImageRecord, lock_id) == 8);
static_assert(offsetof(ImageRecord, in_use) == 16);
static_assert(offsetof(ImageRecord, is_text) == 17);
static_assert(offsetof(ImageRecord, reserved_18) == 18);
static_assert(offsetof(ImageRecord, padding_19) == 19);
static_assert(offsetof(ImageRecord, width) == 20);
static_assert(offsetof(ImageRecord, height) == 22);
static_assert(offsetof(ImageRecord, bytes_per_pixel) == 24);
static_assert(offsetof(ImageRecord, bits_per_pixel) == 25);
static_assert(offsetof(ImageRecord, padding_26) == 26);
static_assert(offsetof(ImageRecord, colour_mask) == 28);
static_assert(offsetof(ImageRecord, mode) == 32);
static_assert(offsetof(ImageRecord, padding_34) == 34);
static_assert(offsetof(ImageRecord, foreground) == 36);
static_assert(offsetof(ImageRecord, background) == 40);
static_assert(offsetof(ImageRecord, draw_colour) == 44);
static_assert(offsetof(ImageRecord, font) == 48);
static_assert(offsetof(ImageRecord, view_top) == 52);
static_assert(offsetof(ImageRecord, view_bottom) == 54);
static_assert(offsetof(ImageRecord, cursor_column) == 56);
static_assert(offsetof(ImageRecord, cursor_row) == 58);
static_assert(offsetof(ImageRecord, cursor_visible) == 60);
static_assert(offsetof(ImageRecord, cursor_start) == 61);
static_assert(offsetof(ImageRecord, cursor_stop) == 62);
static_assert(offsetof(ImageRecord, padding_63) == 63);
static_assert(offsetof(ImageRecord, data) == 64);
static_assert(offsetof(ImageRecord, flags) == 68);
static_assert(offsetof(ImageRecord, palette) == 72);
static_assert(offsetof(ImageRecord, transparent_colour) == 76);
static_assert(offsetof(ImageRecord, blend_disabled) == 80);
static_assert(offsetof(ImageRecord, pending_newline) == 81);
static_assert(offsetof(ImageRecord, print_mode) == 82);
static_assert(offsetof(ImageRecord, padding_83) == GRAPHICS_STATE_OFFSET);
static_assert(offsetof(ImageRecord, view_x1) == 84);
static_assert(offsetof(ImageRecord, view_y1) == 88);
static_assert(offsetof(ImageRecord, view_x2) == 92);
static_assert(offsetof(ImageRecord, view_y2) == 96);
static_assert(offsetof(ImageRecord, view_origin_x) == 100);
static_assert(offsetof(ImageRecord, view_origin_y) == 104);
static_assert(offsetof(ImageRecord, last_x) == 108);
static_assert(offsetof(ImageRecord, last_y) == 112);
static_assert(offsetof(ImageRecord, coord_mode) == 116);
static_assert(offsetof(ImageRecord, padding_117) == 117);
static_assert(offsetof(ImageRecord, window_scale_x) == 120);
static_assert(offsetof(ImageRecord, window_scale_y) == 124);
static_assert(offsetof(ImageRecord, window_offset_x) == 128);
static_assert(offsetof(ImageRecord, window_offset_y) == 132);
static_assert(offsetof(ImageRecord, window_x1) == 136);
static_assert(offsetof(ImageRecord, window_y1) == 140);
static_assert(offsetof(ImageRecord, window_x2) == 144);
static_assert(offsetof(ImageRecord, window_y2) == 148);
static_assert(offsetof(ImageRecord, draw_angle) == 152);
static_assert(offsetof(ImageRecord, draw_scale) == 160);
static_assert(offsetof(ImageRecord, reserved_168) == 168);
static_assert(GRAPHICS_STATE_OFFSET + GRAPHICS_STATE_SIZE == 168);

// THREADING: the cursor fields (cursor_column, cursor_row, cursor_visible, cursor_start,
// cursor_stop, pending_newline) of the page on display are read by the frame producer while
// the program thread moves the cursor. The program thread, their only writer, stores them
// through cursor_field_store and may read them plainly; the producer loads them relaxed
// (page_cursor_read). Relaxed is enough: nothing else is ordered by them, and a cursor read
// a moment early is corrected by the next frame.
template <class T, class V>
inline void cursor_field_store(T& field, V value) {
  std::atomic_ref<T>(field).store(static_cast<T>(value), std::memory_order_relaxed);
}

// `flags` bits.
constexpr uint32_t IMAGE_PALETTE_OWNED = 1;
constexpr uint32_t IMAGE_SCREEN_PAGE = 2;
constexpr uint32_t IMAGE_DATA_OWNED = 4;

// A blank text cell: character 32 in light grey on black.
constexpr uint16_t BLANK_CELL = 0x0720;

// One slot of the image table: the stored record followed by this process's pointers to
// the memory it describes (null when there is none).
struct ImageSlot {
  ImageRecord record;
  uint8_t* data;        // cells or pixels
  uint32_t* palette;    // 256 entries, possibly page 0's (shared by all pages of a screen)
  void* lock_record;    // memory-block lock record (the lock facility is not built here)
};
static_assert(std::is_standard_layout_v<ImageSlot> && offsetof(ImageSlot, record) == 0);

// The pointers of a record that lives in the image table (never of a copy elsewhere).
inline ImageSlot* image_slot_of(ImageRecord* r) { return reinterpret_cast<ImageSlot*>(r); }
inline const ImageSlot* image_slot_of(const ImageRecord* r) {
  return reinterpret_cast<const ImageSlot*>(r);
}
inline uint8_t* image_data(const ImageRecord* r) { return image_slot_of(r)->data; }
inline uint32_t* image_palette(const ImageRecord* r) { return image_slot_of(r)->palette; }
// Set the pointer and its stored 32-bit echo together.
void image_data_set(ImageRecord* r, uint8_t* data);
void image_palette_set(ImageRecord* r, uint32_t* palette);

// ---- The image table, the free-slot stack and the page table ---------------------------
constexpr int32_t IMAGE_TABLE_STEP = 4096;

// Records live in blocks of IMAGE_TABLE_STEP slots that never move (THREADING in
// image_table.cpp); slot s is record s % STEP of block s / STEP. Program thread only.
struct ImageTableState {
  ImageSlot** blocks;
  int32_t block_count;
  int32_t capacity;     // block_count * IMAGE_TABLE_STEP
  int32_t slot_count;   // slots ever handed out; never decreases
};
extern ImageTableState ImageTable;

// Released slot numbers; the most recently released is reused first. Empty: top == -1.
struct FreeSlotStackState {
  int32_t* slots;
  int32_t capacity;
  int32_t top;
};
extern FreeSlotStackState FreeSlotStack;

// Slot of each screen page by page number; 0 = the page does not exist yet.
struct PageTableState {
  int32_t* slots;
  int32_t length;
  int32_t capacity;   // entries allocated; the table is never shrunk
};
extern PageTableState PageTable;

// The record of a slot below ImageTable.capacity.
inline ImageRecord* image_record(int32_t slot) {
  return &ImageTable.blocks[slot / IMAGE_TABLE_STEP][slot % IMAGE_TABLE_STEP].record;
}

// ---- Page selections --------------------------------------------------------------------
// A slot and its record. WritePage (output and drawing) and ReadPage (pixel reads) belong
// to the program thread.
struct PageSelection {
  int32_t slot;
  ImageRecord* record;
};
extern PageSelection WritePage;
extern PageSelection ReadPage;
// What the frame producer turns into frames. Writer: program thread (release), after the
// record is complete. Reader: MainLoopThread (acquire). The record never moves or goes
// away, and a page's memory is only freed or replaced under the FrameHold handshake.
struct SharedPageSelection {
  std::atomic<int32_t> slot;
  std::atomic<ImageRecord*> record;
};
extern SharedPageSelection DisplayPage;

// Called on the program thread with the cells (character, attribute) of each text row about
// to scroll off the top of the page on display (a scrolling window that starts at row 1): a text stream of
// what the screen showed (the pipe) is made of these rows. Null when nobody asks; set once
// by start-up before the threads.
extern void (*TextRowScrollHook)(const uint8_t* cells, int32_t columns);

// ---- Start-up --------------------------------------------------------------------------
// The screen's part of start-up, before any other thread exists: font tables, the image
// table with slots 0 and 1 reserved, and SCREEN 0 (80 x 25 text, 8 pages, font 16).
// Tests call it again to start from a fresh screen; memory of earlier runs is released.
void screen_startup();
// Its two halves as start-up runs them: the font metrics and the image table early, the
// glyphs, SCREEN 0 and the icon images last, after the keyboard.
void screen_tables_startup();
void screen_default_startup();
// The default window icons (16 x 16 and 32 x 32, 32-bit), made right after the first
// screen so that they take the next two image slots; 0 where memory ran out.
extern int32_t WindowIconImages[2];
void icon_images_create();

// ---- Images and pages (statements check PendingError first) ------------------------------
// Slot level: no PendingError check; growth failures are critical errors 502 and 503.
int32_t image_slot_acquire();
int32_t image_slot_release(int32_t slot);
// A record over memory owned by someone else; returns the slot, or 0 for a bad size or
// mode or when the palette cannot be allocated.
int32_t image_wrap(uint8_t* memory, int32_t width, int32_t height, int32_t mode);
// A record with its own zeroed (text: blank) memory; returns the slot or 0.
int32_t image_create(int32_t width, int32_t height, int32_t mode);

// A new program image: -slot, 0 after an error, -1 when the memory cannot be obtained.
int32_t image_new(int32_t width, int32_t height, int32_t mode, bool mode_given);
// A copy of an image or page: -slot, or -1 (error 5 for an unsupported conversion).
int32_t image_copy(int32_t handle, int32_t target_mode, int32_t flags);
// Memory that copies are made in again and again, kept by its owner between copies: grown
// when a copy needs more, never shrunk, given back only by image_copy_storage_release.
struct ImageCopyStorage {
  uint8_t* data;       // cells or pixels
  size_t capacity;     // bytes at `data`
  uint32_t* palette;   // 256 entries, obtained by the first copy that needs them
};
// A copy of an image or page, shaped as image_copy makes it, with its cells or pixels and
// its palette in `storage` instead of memory of its own: -slot, or -1 when the storage cannot
// grow. A copy of the same size as the last one obtains no memory. The copy owns nothing:
// freeing it gives back only its slot, and the storage serves one live copy at a time.
int32_t image_copy_into(int32_t handle, ImageCopyStorage* storage);
// Gives the storage's memory back; no copy made in it may be used afterwards.
void image_copy_storage_release(ImageCopyStorage* storage);
// Frees a program image (the WritePage when no handle is given).
void image_free(int32_t handle, bool given);
// Frees every program image that is not a screen page.
void image_free_all();
// The slot of a page, creating it (shaped like page 0) when it does not exist yet; 0 when
// its memory cannot be obtained. No PendingError check.
int32_t page_get(int32_t page);
void set_write_page(int32_t handle);
void set_read_page(int32_t handle);
int32_t get_write_page();
int32_t get_read_page();
int32_t get_display_page();
// PCOPY.
void page_copy(int32_t source, int32_t target);
void palette_set_entry(int32_t index, uint32_t value, int32_t handle, bool given);
void blend_enable(int32_t handle, bool given);
void blend_disable(int32_t handle, bool given);
void font_select(int32_t font, int32_t handle, bool given);
int32_t font_width(int32_t font, bool given);
int32_t font_height(int32_t font, bool given);

// Pixel primitives; the caller keeps coordinates inside the surface; not for text pages.
void pixel_write(int32_t x, int32_t y, uint32_t colour);          // on the WritePage
uint32_t pixel_read(int32_t x, int32_t y);                        // from the ReadPage
void rect_fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// Blend tables, built on first need (the first 32-bit image) and kept for the process.
// ChannelBlendTable[a][s][d] = a/255*s + (1-a/255)*d; AlphaMergeTable[i][j] merges alphas.
extern uint8_t* ChannelBlendTable;   // 256 * 256 * 256 bytes
extern uint8_t* AlphaMergeTable;     // 256 * 256 bytes
// Builds both tables if they do not exist yet; false when the memory cannot be obtained.
bool blend_tables_build();

// ---- Screen modes, WIDTH, COLOR, palettes -------------------------------------------------
// Requested columns, rows and font; -1 = not requested. WIDTH fills, SCREEN 0 consumes.
struct WidthRequestState {
  int32_t columns, rows, font;
};
extern WidthRequestState WidthRequest;
extern int32_t ActivePageNumber;
extern int32_t ScreenIsImage;           // 1 while page 0 is a program image
extern int32_t DefaultScreenUntouched;  // 1 until the program changes the screen
// Line width of printer output, 1 to 255, kept for LPRINT (NOT BUILT: nothing prints).
extern int32_t PrinterWidth;

// SCREEN: `flags` says which arguments were given (SCREEN_GIVEN_*). A negative mode is an
// image handle.
constexpr int32_t SCREEN_GIVEN_MODE = 1;
constexpr int32_t SCREEN_GIVEN_COLOUR_SWITCH = 2;
constexpr int32_t SCREEN_GIVEN_ACTIVE_PAGE = 4;
constexpr int32_t SCREEN_GIVEN_VISUAL_PAGE = 8;
void screen_set(int32_t mode, int32_t colour_switch, int32_t active, int32_t visual,
                int32_t flags);
// WIDTH: device 0 the screen, 2 the printer; flags bit 0 columns, bit 1 rows given.
void width_set(int32_t device, int32_t columns, int32_t rows, int32_t flags);
// COLOR: flags bits 0, 1, 2 = foreground, background, border given.
void colour_set(int64_t foreground, int64_t background, int64_t border, int32_t flags);
// Default colours of the WritePage for its mode.
void colour_reset();
// Fills a record's palette with its mode's default colours (nothing for 32-bit records).
void default_palette_load(ImageRecord* r);

// 0xAARRGGBB, alpha 0xFF.
extern const std::array<uint32_t, 256> DefaultPalette256;  // standard VGA power-on palette
extern const std::array<uint32_t, 64> DefaultPalette64;    // standard EGA palette
extern const uint32_t Screen10BlinkColours[2][9];

// ---- Text output engine ------------------------------------------------------------------
// PRINT: the characters at the cursor, then a new line when `newline` is set.
void print_string(const BasicString* s, bool newline);
// The same for characters that are not in a BasicString.
void print_text(const uint8_t* chars, int32_t length, bool newline);
// Before each PRINT item: a new line when the item would not fit on the rest of the line.
void print_fit_check(const BasicString* s);
void print_fit_check_text(const uint8_t* chars, int32_t length);
// PRINT's comma: the next 14-column print zone.
void print_next_zone();
// One character at the cursor, without moving it.
void draw_char(uint8_t code);
// Column 1 of the next row, scrolling the text scrolling window when needed.
void new_line();
// CLS: flags bit 0 type given, bit 1 colour given.
void cls(int32_t type, int64_t colour, int32_t flags);
// VIEW PRINT top TO bottom, or VIEW PRINT alone (given false).
void view_print(int32_t top, int32_t bottom, bool given);
// Width of the text in pixels (in characters on a text page).
int32_t print_width(const BasicString* s, int32_t handle, bool given);
int32_t print_width_text(const uint8_t* chars, int32_t length, int32_t handle, bool given);
// Advance in pixels of one glyph of the WritePage's font.
int32_t glyph_advance(uint8_t code);
// PRINT's TAB(n): spaces up to column n (below 1 counts as 1; beyond the last column, n
// wraps round the line), on the next line when the cursor is past it already.
void print_tab(int32_t column);
// PRINT's SPC(n): n spaces (a count beyond the line's width wraps round it; below 0 is 0).
void print_spaces(int32_t count);
// LOCATE: flags bits 0 to 4 tell which of row, column, cursor (0 hidden, 1 shown) and the
// cursor's first and last scan lines are given. A value outside the page is error 5.
void locate(int32_t row, int32_t column, int32_t cursor, int32_t start, int32_t stop, int32_t flags);
// BEEP: the bell, as PRINT sounds CHR$(7).
void beep();
// POS and CSRLIN: the WritePage's cursor column and row.
int16_t cursor_column_get();
int16_t cursor_row_get();
// SCREEN(row, column[, attribute]): the character code in a cell of the WritePage, or its
// attribute when `attribute` is not 0. A cell outside the page is error 5. A graphics page
// has no cells to read and gives 0.
int32_t screen_cell_read(int32_t row, int32_t column, int32_t attribute);

// ---- Test hooks ------------------------------------------------------------------------
// fault_arm(ImageMemoryFault, n) makes the n-th next allocation of image memory (pixels,
// cells, palettes, blend tables) fail. Lets tests take the "memory cannot be obtained" paths
// without asking the system for absurd amounts.
extern FaultCountdown ImageMemoryFault;
// 1 makes PRINT take every character through the general path one at a time, never as a
// run written in one pass: the reference that the run path is held to. 0 by default.
extern int32_t PrintCharacterByCharacter;
