// ENVIRON$ and ENVIRON: the process's environment as the program sees and changes it. Names
// are upper case, as the PC's command interpreter keeps them; a lookup tries the name as
// given first, so that the lower-case names of this system stay reachable.
#include "runtime/errors/errors.h"
#include "runtime/strings/strings.h"
#include "runtime/strings/strings_internal.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t ENVIRONMENT_ENTRY_LIMIT = 255;

std::string operand_text(BasicString* s) {
  std::string text(reinterpret_cast<const char*>(s->chars), size_t(s->length));
  operand_consume(s);
  return text;
}

std::string upper_case(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

BasicString* temporary_of(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  BasicString* s = string_new(uint32_t(length), 1);
  if (length > 0) std::memcpy(s->chars, text, length);
  return s;
}

}  // namespace

BasicString* environment_value(BasicString* name) {
  std::string key = operand_text(name);
  if (error_pending()) return string_new(0, 1);
  if (key.empty() || key.find('=') != std::string::npos || key.find('\0') != std::string::npos) {
    error_raise(5);
    return string_new(0, 1);
  }
  const char* value = std::getenv(key.c_str());
  if (!value) value = std::getenv(upper_case(key).c_str());
  return temporary_of(value);
}

BasicString* environment_entry(int32_t number) {
  if (error_pending()) return string_new(0, 1);
  if (number < 1 || number > ENVIRONMENT_ENTRY_LIMIT) {
    error_raise(5);
    return string_new(0, 1);
  }
  for (int32_t i = 1; environ && environ[i - 1]; ++i)
    if (i == number) return temporary_of(environ[i - 1]);
  return string_new(0, 1);
}

void environment_set(BasicString* entry) {
  std::string text = operand_text(entry);
  if (error_pending()) return;
  // "NAME=value", or "NAME value"; an empty value removes the name.
  size_t split = text.find('=');
  if (split == std::string::npos) split = text.find(' ');
  std::string name = split == std::string::npos ? text : text.substr(0, split);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (split == std::string::npos || name.empty() || name.find('\0') != std::string::npos) {
    error_raise(5);
    return;
  }
  std::string value = text.substr(split + 1);
  if (value.find('\0') != std::string::npos) {
    error_raise(5);
    return;
  }
  name = upper_case(name);
  if (value.empty() || value == ";") unsetenv(name.c_str());
  else if (setenv(name.c_str(), value.c_str(), 1) != 0) error_raise(7);
}
