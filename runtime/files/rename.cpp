// NAME old AS new: renames a file; the new name must not exist and the file must not be
// open.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"

void file_rename_bytes(const uint8_t* from, int32_t from_length, const uint8_t* to,
                       int32_t to_length) {
  if (error_pending()) return;
  std::string old_name = file_name_native(from, from_length);
  std::string new_name = file_name_native(to, to_length);
  if (old_name.empty() || new_name.empty()) {
    error_raise(64);
    return;
  }
  if (platform_file_rename(old_name.c_str(), new_name.c_str()) != 0)
    error_raise(file_error_of_rename(platform_file_last_fault()));
}

void file_rename(const BasicString* from, const BasicString* to) {
  auto length = [](const BasicString* s) {
    return s != nullptr && s->chars != nullptr && s->length > 0 ? s->length : 0;
  };
  file_rename_bytes(from ? from->chars : nullptr, length(from), to ? to->chars : nullptr, length(to));
}
