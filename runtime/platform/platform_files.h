// The platform's files: open with access, share-deny and creation, read, seek, close,
// the matches of a name pattern in one folder, delete, and what went wrong in plain terms.
// Only the file-number table's code calls these; names arrive zero-terminated.
#pragma once

#include <cstdint>

// A handle of an open file; PLATFORM_FILE_NONE for none.
using PlatformFile = int32_t;
constexpr PlatformFile PLATFORM_FILE_NONE = -1;

// What the caller wants to do with the file (bits).
constexpr uint32_t PLATFORM_ACCESS_READ = 1;
constexpr uint32_t PLATFORM_ACCESS_WRITE = 2;
// What other openers of the same file may not do while this handle is open (bits).
constexpr uint32_t PLATFORM_DENY_READ = 1;
constexpr uint32_t PLATFORM_DENY_WRITE = 2;

enum PlatformCreation : int32_t {
  PLATFORM_OPEN_EXISTING = 0,  // fail when the file does not exist
  PLATFORM_OPEN_ALWAYS = 1,    // create it when it does not exist
  PLATFORM_OPEN_EMPTY = 2,     // create it, or empty it once the share-deny check passed
};

// Why the last file call of this thread failed, in the terms the file statements report.
enum PlatformFileFault : int32_t {
  PLATFORM_FAULT_NONE = 0,
  PLATFORM_FAULT_NOT_FOUND = 1,       // no such file in an existing folder
  PLATFORM_FAULT_PATH_NOT_FOUND = 2,  // a folder on the way is missing or is not a folder
  PLATFORM_FAULT_DENIED = 3,          // permission, read-only medium, a share-deny lock, a folder
  PLATFORM_FAULT_EXHAUSTED = 4,       // too many open files, an input/output error
  PLATFORM_FAULT_OTHER = 5,
  PLATFORM_FAULT_FULL = 6,            // no room left on the medium, or the file may not grow
  PLATFORM_FAULT_EXISTS = 7,          // the new name of a rename is taken
};

// Opens `name` (separators already native). Share-deny is an advisory whole-file lock
// (flock): any deny bit takes it exclusively, no deny bit takes it shared, and the open fails
// with PLATFORM_FAULT_DENIED when it cannot be had at once. What that cannot express:
//  - only two strengths exist, so deny-read and deny-write are both "exclusive": a
//    LOCK WRITE holder also keeps out readers, and any other open keeps out a LOCK opener,
//    even where the access asked for would not clash with what is denied;
//  - it binds only programs that take such locks (every open of this run-time does);
//    other programs read, write and delete the file regardless;
//  - a file system without flock (some network mounts) is opened without the lock.
// A folder is refused (PLATFORM_FAULT_DENIED), and PLATFORM_OPEN_EMPTY truncates only after
// the lock is held, so a file that someone else holds under a lock is never emptied.
PlatformFile platform_file_open(const char* name, uint32_t access, uint32_t deny,
                                PlatformCreation creation);

// Reads up to `count` bytes at the file pointer, repeating short reads until `count` bytes
// or the end of the file arrived. Returns the bytes read, which the file pointer moved
// past; `*failed` tells whether it stopped on an error (fault recorded) rather than at the
// end of the file.
int64_t platform_file_read(PlatformFile file, void* buffer, int64_t count, bool* failed);

// Moves the file pointer to `position` bytes from the start (any position at or beyond the
// end is allowed). Returns the new position or -1.
int64_t platform_file_seek(PlatformFile file, int64_t position);
// Moves the file pointer to the end of the file. Returns the new position or -1.
int64_t platform_file_seek_end(PlatformFile file);

// Writes `count` bytes at the file pointer, repeating short writes. Returns the bytes
// written, which the file pointer moved past; fewer than `count` means it failed (fault
// recorded). What was written before the failure stays written.
int64_t platform_file_write(PlatformFile file, const void* buffer, int64_t count);

// The file's length in bytes, or -1 (fault recorded).
int64_t platform_file_size(PlatformFile file);

// Which file a name or an open handle is: the same pair for every name and handle of one
// file. False when the name names nothing (or the handle is bad).
struct PlatformFileIdentity {
  uint64_t device;
  uint64_t node;
};
bool platform_file_identity_of_name(const char* name, PlatformFileIdentity* identity);
bool platform_file_identity(PlatformFile file, PlatformFileIdentity* identity);

// Renames a file (not a folder). Refuses a new name that exists (PLATFORM_FAULT_EXISTS)
// and a file in use by a program of this kind (PLATFORM_FAULT_DENIED). Returns 0 or -1.
int32_t platform_file_rename(const char* from, const char* to);

// Closes the handle and drops its lock. Never fails as far as the caller is concerned.
void platform_file_close(PlatformFile file);

// Calls `match(name, context)` for every entry of `folder` ("" = the working directory)
// that is not a folder and whose name matches `pattern`: `*` any run of characters, `?` one
// character, everything else itself (case-sensitive, no recursion); a pattern ending in
// ".*" also matches names without a dot, so "*.*" matches every file. The folder is read
// to the end before the first call, so `match` may delete what it is given; it returns
// false to stop. Returns the number of matches found, or -1 when the folder cannot be read
// (fault recorded).
int32_t platform_file_find(const char* folder, const char* pattern,
                           bool (*match)(const char* name, void* context), void* context);

// Deletes the file. A file that is open with a lock of any program of this kind (every
// open here takes one) is not deleted: PLATFORM_FAULT_DENIED. Returns 0 or -1.
int32_t platform_file_delete(const char* name);

// Turns the separators of a name written for the other platform ('\') into this one's.
void platform_file_name_native(char* name);

// The fault of this thread's last failing file call.
PlatformFileFault platform_file_last_fault();

// Classifies a system error number the way the file calls do. A missing entry (ENOENT)
// counts as PATH_NOT_FOUND only when `missing_folder` says a folder on the way is missing.
PlatformFileFault platform_file_fault_of(int32_t os_error, bool missing_folder);

// Faults on purpose, for tests: the nth next file call of this thread (open, read, seek,
// find, delete; 1 = the very next one) and the calls - 1 after it fail at once with the
// system error number `os_error`, doing nothing. Lets tests that run with full privileges
// see read-only media, refused permissions and failing disks. (0, 0, 0) turns it off.
void platform_file_fault_inject(int32_t os_error, int32_t nth, int32_t calls);
