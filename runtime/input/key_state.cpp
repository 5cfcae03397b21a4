// The keyboard's state: the keyboard lock, the list of keys held down and the BIOS flag bytes
// computed from it, the list of releases to swallow, and the full-screen words that Alt+Enter
// changes. The *_locked functions expect the keyboard lock to be held by the caller.
#include "runtime/input/keyboard_internal.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

std::mutex KeyboardLock;
HeldKeys HeldKeyList{};
SuppressedKeyUps KeyUpSuppressList{{}, -1};
int32_t SoftKeyTyping = 0;

std::atomic<int32_t> FullScreenRequest{-1};
std::atomic<int32_t> FullScreenMode{0};
std::atomic<int32_t> FullScreenSmooth{0};

// ---- Held keys ----------------------------------------------------------------------------
bool held_key_find(int32_t code) {
  for (int32_t i = 0; i < HeldKeyList.count; ++i)
    if (HeldKeyList.codes[i] == code) return true;
  return false;
}

void held_key_add_locked(int32_t code) {
  if (held_key_find(code) || HeldKeyList.count == HELD_KEY_CAPACITY) return;
  HeldKeyList.codes[HeldKeyList.count++] = code;
}

// Keeps the order of the others.
void held_key_remove_locked(int32_t code) {
  for (int32_t i = 0; i < HeldKeyList.count; ++i) {
    if (HeldKeyList.codes[i] != code) continue;
    for (int32_t j = i + 1; j < HeldKeyList.count; ++j) HeldKeyList.codes[j - 1] = HeldKeyList.codes[j];
    --HeldKeyList.count;
    return;
  }
}

KeyModifiers key_modifiers_held() {
  KeyModifiers m = 0;
  for (int32_t i = 0; i < HeldKeyList.count; ++i) m |= key_modifier_mask(HeldKeyList.codes[i]);
  return m;
}

void bios_flags_update_locked() {
  BiosKeyFlags f = bios_flags_of(HeldKeyList.codes, HeldKeyList.count);
  store_release(std::atomic_ref<uint8_t>(DosMemory[BIOS_KEY_FLAGS]), f.flags);
  store_release(std::atomic_ref<uint8_t>(DosMemory[BIOS_KEY_FLAGS_LEFT]), f.flags_left);
  store_release(std::atomic_ref<uint8_t>(DosMemory[BIOS_KEY_FLAGS_RIGHT]), f.flags_right);
}

void held_key_add(int32_t code) {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  held_key_add_locked(code);
}

void held_key_remove(int32_t code) {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  held_key_remove_locked(code);
}

void bios_flags_update() {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  bios_flags_update_locked();
}

int32_t key_is_down(int32_t code) {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  if (held_key_find(code)) return 1;
  int32_t alias = key_keypad_alias(code);
  return alias != 0 && held_key_find(alias) ? 1 : 0;
}

// ---- Releases to swallow --------------------------------------------------------------------
// A key that is still in the list (an auto-repeated press that fired its trap again) is not
// entered twice: a second entry would later swallow a release that no trap answered.
void key_up_suppress_add(int32_t code) {
  int32_t free_slot = -1;
  for (int32_t i = 0; i <= KeyUpSuppressList.last_used; ++i) {
    if (KeyUpSuppressList.codes[i] == code) return;
    if (KeyUpSuppressList.codes[i] == 0 && free_slot < 0) free_slot = i;
  }
  if (free_slot < 0) {
    if (KeyUpSuppressList.last_used + 1 >= KEY_UP_SUPPRESS_SLOTS) return;  // full: not recorded
    free_slot = ++KeyUpSuppressList.last_used;
  }
  KeyUpSuppressList.codes[free_slot] = code;
}

bool key_up_suppress_take(int32_t code) {
  for (int32_t i = 0; i <= KeyUpSuppressList.last_used; ++i) {
    if (KeyUpSuppressList.codes[i] == code) {
      KeyUpSuppressList.codes[i] = 0;
      return true;
    }
  }
  return false;
}
