// OPEN: checks the number, derives access, sharing and creation from the mode and the
// clauses, opens with the fallbacks of RANDOM and BINARY, and binds the number.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

#include <cctype>
#include <cstdlib>

namespace {

// Out of memory for a RANDOM file's record buffer (critical).
constexpr int32_t ERROR_RECORD_BUFFER_MEMORY = 507;
// No GET block can be longer, so no longer record can ever be read whole.
constexpr int64_t RECORD_LENGTH_LIMIT = 2147483647;

struct OpenPlan {
  uint32_t access;  // PLATFORM_ACCESS_*
  uint32_t deny;    // PLATFORM_DENY_*
  PlatformCreation creation;
  bool fallbacks;   // try read-only, then write-only, when read-write fails
};

constexpr uint32_t READ_WRITE = PLATFORM_ACCESS_READ | PLATFORM_ACCESS_WRITE;
// By ACCESS clause, FILE_ACCESS_NONE..FILE_ACCESS_WRITE (0 = the mode's own).
constexpr uint32_t ACCESS_OF_CLAUSE[] = {0, READ_WRITE, PLATFORM_ACCESS_READ,
                                         PLATFORM_ACCESS_WRITE};
// By lock clause, FILE_LOCK_NONE..FILE_LOCK_WRITE.
constexpr uint32_t DENY_OF_CLAUSE[] = {0, 0, PLATFORM_DENY_READ | PLATFORM_DENY_WRITE,
                                       PLATFORM_DENY_READ, PLATFORM_DENY_WRITE};

OpenPlan open_plan(int32_t mode, int32_t access, int32_t lock) {
  OpenPlan plan{};
  switch (mode) {
    case FILE_MODE_RANDOM:
    case FILE_MODE_BINARY:
      plan = {READ_WRITE, 0, PLATFORM_OPEN_ALWAYS, true};
      break;
    case FILE_MODE_INPUT:
      plan = {PLATFORM_ACCESS_READ, 0, PLATFORM_OPEN_EXISTING, false};
      break;
    case FILE_MODE_OUTPUT:
      plan = {PLATFORM_ACCESS_WRITE, 0, PLATFORM_OPEN_EMPTY, false};
      break;
    default:  // APPEND
      plan = {PLATFORM_ACCESS_WRITE, 0, PLATFORM_OPEN_ALWAYS, false};
      break;
  }
  if (access != FILE_ACCESS_NONE) {
    plan.access = ACCESS_OF_CLAUSE[access];
    plan.fallbacks = false;
  }
  plan.deny = DENY_OF_CLAUSE[lock];
  return plan;
}

// "COM" in any case, one or more digits, a colon: a serial port with its options.
bool serial_port_name(const std::string& name) {
  if (name.size() < 5) return false;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(name[size_t(i)])) != "COM"[i]) return false;
  size_t at = 3;
  while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
  return at > 3 && at < name.size() && name[at] == ':';
}

// Opens with the plan; the record's readable and writable follow the attempt that worked.
PlatformFile open_with_fallbacks(const std::string& name, const OpenPlan& plan,
                                 FileRecord& record) {
  const uint32_t attempts[] = {plan.access, PLATFORM_ACCESS_READ, PLATFORM_ACCESS_WRITE};
  int tries = plan.fallbacks ? 3 : 1;
  for (int i = 0; i < tries; ++i) {
    PlatformFile handle = platform_file_open(name.c_str(), attempts[i], plan.deny, plan.creation);
    if (handle != PLATFORM_FILE_NONE) {
      record.readable = (attempts[i] & PLATFORM_ACCESS_READ) != 0;
      record.writable = (attempts[i] & PLATFORM_ACCESS_WRITE) != 0;
      return handle;
    }
  }
  return PLATFORM_FILE_NONE;
}

// True when a text file (INPUT, OUTPUT, APPEND) is the same file and it or the new one
// writes text. BINARY and RANDOM files share their files under their lock clauses.
bool file_open_clashes(const PlatformFileIdentity& identity, bool writing) {
  for (int32_t n = 1; n <= FileNumberTable.size; ++n) {
    int32_t index = FileNumberTable.entries[n];
    if (index < 0) continue;
    const FileRecord& other = FileRecordTable.records[index];
    const bool other_text = other.mode == FILE_MODE_INPUT || other.mode == FILE_MODE_OUTPUT;
    if (other.identity.device == identity.device && other.identity.node == identity.node &&
        ((writing && other_text) || other.mode == FILE_MODE_OUTPUT))
      return true;
  }
  return false;
}

// Gives the record back and raises `number`: a failed OPEN leaves the number free.
void open_fail(int32_t index, int32_t number) {
  file_record_release(index);
  error_raise(number);
}

// The mode's work after a successful open. False when it failed (error raised, record
// released).
// True when the file's last byte (at end - 1) is a Ctrl+Z; false when it cannot be read.
bool ends_in_ctrl_z(const std::string& name, int64_t end) {
  PlatformFile reader = platform_file_open(name.c_str(), PLATFORM_ACCESS_READ, 0, PLATFORM_OPEN_EXISTING);
  if (reader == PLATFORM_FILE_NONE) return false;
  uint8_t last = 0;
  bool failed = false;
  bool found = platform_file_seek(reader, end - 1) >= 0 && platform_file_read(reader, &last, 1, &failed) == 1 &&
               last == 26;
  platform_file_close(reader);
  return found;
}

bool open_settle(int32_t index, int32_t mode, int64_t record_length, const std::string& name) {
  FileRecord& record = FileRecordTable.records[index];
  PlatformFile handle = FileRecordTable.handles[index];
  if (mode == FILE_MODE_RANDOM) {
    record.record_length = record_length;
    record.record_buffer = static_cast<uint8_t*>(std::calloc(size_t(record_length), 1));
    if (record.record_buffer == nullptr) error_critical(ERROR_RECORD_BUFFER_MEMORY);
  } else if (mode == FILE_MODE_APPEND) {
    int64_t end = platform_file_seek_end(handle);
    if (end < 0) {
      open_fail(index, file_error_of_open(platform_file_last_fault()));
      return false;
    }
    // A closing Ctrl+Z would hide what is appended from every reader: it is written over.
    // The handle only writes, so the last byte is looked at through a reading one.
    if (end > 0 && ends_in_ctrl_z(name, end)) end -= 1;
    if (platform_file_seek(handle, end) < 0) {
      open_fail(index, file_error_of_open(platform_file_last_fault()));
      return false;
    }
    record.position = end;
  } else if (mode == FILE_MODE_INPUT) {
    // A file that starts with Ctrl+Z is at its end at once.
    uint8_t first = 0;
    bool failed = false;
    int64_t got = platform_file_read(handle, &first, 1, &failed);
    if (!failed && got == 1 && platform_file_seek(handle, 0) < 0) failed = true;
    if (failed) {
      open_fail(index, file_error_of_read(platform_file_last_fault()));
      return false;
    }
    record.at_end = got == 1 && first == 26;
  }
  return true;
}

}  // namespace

void file_open_bytes(const uint8_t* name, int32_t name_length, int32_t mode, int32_t access,
                     int32_t lock, int32_t file_number, int64_t record_length,
                     int32_t record_length_given) {
  if (error_pending()) return;
  if (mode == 0) mode = FILE_MODE_RANDOM;
  if (mode < FILE_MODE_RANDOM || mode > FILE_MODE_APPEND || access < FILE_ACCESS_NONE ||
      access > FILE_ACCESS_WRITE || lock < FILE_LOCK_NONE || lock > FILE_LOCK_WRITE) {
    error_raise(5);
    return;
  }
  if (record_length_given &&
      !(record_length == -1 || (record_length > 0 && record_length <= RECORD_LENGTH_LIMIT))) {
    error_raise(5);
    return;
  }
  int32_t state = file_number_state(file_number);
  if (state != 0) {
    error_raise(state == -2 ? 52 : 55);
    return;
  }
  std::string native = file_name_native(name, name_length);
  // Serial ports belong to statements this run-time does not have.
  if (serial_port_name(native)) {
    error_raise(68);
    return;
  }

  // A file open for output is not opened again, nor one open at all opened for output (it
  // would be emptied under the other number): error 55, before anything is touched.
  PlatformFileIdentity identity{};
  if (platform_file_identity_of_name(native.c_str(), &identity) &&
      file_open_clashes(identity, mode == FILE_MODE_OUTPUT || mode == FILE_MODE_APPEND)) {
    error_raise(55);
    return;
  }

  OpenPlan plan = open_plan(mode, access, lock);
  int32_t index = file_record_take();
  FileRecord& record = FileRecordTable.records[index];
  record.lock_read = (plan.deny & PLATFORM_DENY_READ) != 0;
  record.lock_write = (plan.deny & PLATFORM_DENY_WRITE) != 0;
  PlatformFile handle = open_with_fallbacks(native, plan, record);
  if (handle == PLATFORM_FILE_NONE) {
    open_fail(index, file_error_of_open(platform_file_last_fault()));
    return;
  }
  FileRecordTable.handles[index] = handle;
  platform_file_identity(handle, &record.identity);
  int64_t length = record_length_given && record_length != -1 ? record_length
                                                              : FILE_RECORD_LENGTH_DEFAULT;
  if (!open_settle(index, mode, length, native)) return;

  record.file_number = file_number;
  record.mode = uint8_t(mode == FILE_MODE_APPEND ? FILE_MODE_OUTPUT : mode);
  FileNumberTable.entries[file_number] = index;
}
