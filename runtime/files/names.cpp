// File names: BASIC strings (any bytes, no terminator) turned into names the system takes,
// and the forms of OPEN and KILL that the compiled program calls with a BASIC string.
// The name is only read: a temporary name stays for the statement-end sweep to release.
#include "runtime/files/files_internal.h"

#include "runtime/strings/strings.h"

std::string file_name_native(const uint8_t* name, int32_t length) {
  std::string native;
  for (int32_t i = 0; name != nullptr && i < length && name[i] != 0; ++i) native += char(name[i]);
  platform_file_name_native(native.data());
  return native;
}

namespace {
int32_t length_of(const BasicString* s) {
  return s != nullptr && s->chars != nullptr && s->length > 0 ? s->length : 0;
}
}  // namespace

void file_open(const BasicString* name, int32_t mode, int32_t access, int32_t lock,
               int32_t file_number, int64_t record_length, int32_t record_length_given) {
  file_open_bytes(name ? name->chars : nullptr, length_of(name), mode, access, lock,
                  file_number, record_length, record_length_given);
}

void file_kill(const BasicString* pattern) {
  file_kill_bytes(pattern ? pattern->chars : nullptr, length_of(pattern));
}
