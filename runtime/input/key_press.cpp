// Key presses and releases: the road of a key code from a producer into the held keys, the
// keys that act on the run-time (Break, Pause, Alt+Enter), ON KEY traps and soft keys, the
// key-event ring, the scan codes and the BIOS keyboard buffer. See THREADING in keyboard.h.
#include "runtime/input/keyboard_internal.h"
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"

namespace {

void break_request() {
  if (load_acquire(ExitTrapEnabled) != 0) {
    fetch_or_release(ExitRequest, EXIT_REQUEST_BREAK);
  } else {
    store_release(CloseRequest, 1);
  }
  main_loop_wake();  // it may sleep while the program waits for a key
}

void full_screen_step() {
  FullScreenStep step = full_screen_cycle(load_acquire(FullScreenRequest),
                                          load_acquire(FullScreenMode),
                                          load_acquire(FullScreenSmooth));
  store_release(FullScreenSmooth, step.smooth);
  store_release(FullScreenRequest, step.request);
  store_release(ForceFullFrame, 1);
  main_loop_wake();
}

void held_key_toggle(int32_t code) {
  if (held_key_find(code)) {
    held_key_remove_locked(code);
  } else {
    held_key_add_locked(code);
  }
}

// Counts one more occurrence for the dispatcher, which takes them one by one. The count is a
// byte and stops at 255 rather than wrapping to 0 and losing every occurrence.
void trap_fire(KeyTrapRecord& r) {
  if (load_acquire(r.state) == 1) {
    uint8_t pending = load_acquire(r.pending);
    while (pending < 255 && !compare_exchange(r.pending, pending, pending + 1))
      pending = load_acquire(r.pending);
  } else {
    store_release(r.pending, 1);
  }
  store_release(EventFlag, 1);  // after the pending count, so service_events sees it
}

// What the trap records make of a key, found in one pass (every key press walks the table):
// the first live user-defined key with its make code and shift flags, the first live trap
// with its key code (the event code) or alternative code (the code as sent), and the first
// soft key for it. They take effect in that order.
struct TrapMatch {
  KeyTrapRecord* by_scan_code = nullptr;
  KeyTrapRecord* by_key_code = nullptr;
  KeyTrapRecord* soft_key = nullptr;
};

// True when some record has a handler or a soft-key text. Most of the time none has, and
// every key press asks, so this is one pass without a branch over two words of each record.
// Both are the program thread's plain words, read here as the loop below reads them; the
// record's state (acquire) still decides whether a handler is live.
bool trap_records_in_use() {
  uintptr_t used = 0;
#pragma GCC unroll 32
  for (const KeyTrapRecord& r : KeyTrapTable)
    used |= uintptr_t(uint32_t(r.handler)) | reinterpret_cast<uintptr_t>(r.soft_key_text);
  return used != 0;
}

TrapMatch trap_match(int32_t code, int32_t event_code, KeyModifiers held) {
  TrapMatch m;
  if (!trap_records_in_use()) return m;
  uint8_t make = key_make_code(code);
  for (KeyTrapRecord& r : KeyTrapTable) {
    bool live = load_acquire(r.state) != 0 && r.handler != 0;
    const BasicString* text = r.soft_key_text;
    if (!live && text == nullptr) continue;
    bool for_key = r.key_code == event_code || r.alternative_key_code == code;
    if (live) {
      if (!m.by_scan_code && make != 0 && r.scan_code == make &&
          key_trap_shift_match(r.shift_flags, key_modifier_mask(code), key_extended(code), held))
        m.by_scan_code = &r;
      if (!m.by_key_code && for_key) m.by_key_code = &r;
    }
    if (!m.soft_key && for_key && text != nullptr && text->length > 0) m.soft_key = &r;
  }
  return m;
}

// Types a soft-key text as if its characters were pressed and released. A text typed this
// way does not expand other soft keys: a text holding its own key would never end.
void soft_key_type(int32_t code, const BasicString* text) {
  key_up_suppress_add(code);
  for (int32_t i = 0; i < text->length; ++i) {
    SoftKeyTyping = 1;
    key_down_locked(text->chars[i]);
    key_up_locked(text->chars[i]);
    SoftKeyTyping = 0;
  }
}

}  // namespace

void key_down_locked(int32_t code) {
  if (code == 0) code = KEY_ZERO;
  if (!key_code_known(code)) return;
  bool repeat = (code == KEY_INSERT || code == KEY_SCROLL_LOCK) && held_key_find(code);
  held_key_add_locked(code);
  KeyModifiers held = key_modifiers_held();

  if (code == KEY_BREAK ||
      ((code == KEY_SCROLL_LOCK || code == KEY_BREAK_WITH_CTRL) && (held & MOD_CTRL))) {
    break_request();
    return;
  }
  if (code == KEY_PAUSE || (code == KEY_NUM_LOCK && (held & MOD_CTRL))) {
    fetch_or_release(PauseFlag, 1);
    store_release(EventFlag, 1);  // the program thread waits at its next statement boundary
    return;
  }
  // The key that ends a pause does nothing else. Only the keyboard, under its lock, writes
  // PauseFlag, so the load and store cannot lose a change.
  uint8_t pause = load_acquire(PauseFlag);
  if (pause & 1) {
    store_release(PauseFlag, pause & ~1);
    return;
  }
  if (code == 13 && (held & MOD_ALT)) {
    full_screen_step();
    return;
  }

  KeyEvent event = key_event_of(code);
  if (!SoftKeyTyping) {
    TrapMatch match = trap_match(code, event.code, held);
    if (KeyTrapRecord* trap = match.by_scan_code ? match.by_scan_code : match.by_key_code) {
      trap_fire(*trap);
      key_up_suppress_add(code);
      return;
    }
    if (match.soft_key) {
      soft_key_type(code, match.soft_key->soft_key_text);
      return;
    }
  }
  key_event_push(event.code, event.flags);

  KeyTranslation t = key_translate(code, held);
  if (t.make_code != 0) scan_code_push(t.make_code);
  if (code == KEY_INSERT && !repeat && !(held & (MOD_SHIFT | MOD_CTRL | MOD_ALT))) {
    held_key_toggle(KEY_STATE_INSERT);
    bios_flags_update_locked();
  }
  if (key_modifier_mask(code) != 0 || code == KEY_SCROLL_LOCK) {
    // Ctrl+Scroll Lock was Break above.
    if (code == KEY_SCROLL_LOCK && !repeat) held_key_toggle(KEY_STATE_SCROLL_LOCK);
    bios_flags_update_locked();
    return;
  }
  if (t.queued) key_queue_put(t.character, t.scan);
}

void key_up_locked(int32_t code) {
  if (code == 0) code = KEY_ZERO;
  if (!key_code_known(code)) return;
  held_key_remove_locked(code);
  if (key_up_suppress_take(code)) return;
  KeyEvent event = key_event_of(code);
  key_event_push(-event.code, event.flags);
  uint8_t break_code = key_break_code(code);
  if (break_code != 0) scan_code_push(break_code);
  if (code == KEY_INSERT || key_modifier_mask(code) != 0 || code == KEY_SCROLL_LOCK)
    bios_flags_update_locked();
}

void lock_keys_follow(bool scroll_lock_on, bool caps_lock_on, bool num_lock_on) {
  // One acquisition for the comparison and the change: a lock key pressed in between would
  // otherwise be undone by a decision taken on the state before it.
  std::lock_guard<std::mutex> hold(KeyboardLock);
  if (scroll_lock_on != held_key_find(KEY_STATE_SCROLL_LOCK)) {
    held_key_toggle(KEY_STATE_SCROLL_LOCK);
    bios_flags_update_locked();
  }
  struct LockKey {
    bool on;
    int32_t code;
  } const lock_keys[] = {{caps_lock_on, KEY_CAPS_LOCK}, {num_lock_on, KEY_NUM_LOCK}};
  for (const LockKey& k : lock_keys) {
    bool down = held_key_find(k.code);
    if (k.on == down) continue;
    if (down) {
      key_up_locked(k.code);
    } else {
      key_down_locked(k.code);
    }
    bios_flags_update_locked();
  }
}

void key_down(int32_t code) {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  key_down_locked(code);
}

void key_up(int32_t code) {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  key_up_locked(code);
}
