// CLOSE: one file number, one connection handle, or everything at once (END and the
// shutdown). Closing never reports an error.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

ItemList* ConnectionList = nullptr;
ItemList* NetworkHostList = nullptr;
ItemList* NetworkClientList = nullptr;

namespace {

// A list that start-up cannot make ends the process, as any of the run-time's lists that
// cannot grow does.
ItemList* connection_list_new() {
  ItemList* list = list_new(sizeof(ConnectionRecord));
  if (list == nullptr) error_list_failed(nullptr, LIST_NO_MEMORY);
  return list;
}

}  // namespace

void connection_lists_create() {
  ConnectionList = connection_list_new();
  NetworkHostList = connection_list_new();
  NetworkClientList = connection_list_new();
}

// CONNECTIONS: negative file numbers name connection handles of the network statements.
// This run-time has no network statements, so no connection is ever made and the list
// stays empty; when they arrive, closing the item at an index goes here.
int32_t file_connection_highest() {
  return ConnectionList ? load_acquire(ConnectionList->highest_index) : 0;
}
void file_connection_close(int32_t /*index*/) {}

void file_close(int32_t file_number, int32_t one_file) {
  if (error_pending()) return;
  if (one_file) {
    if (file_number < 0) {
      file_connection_close(~file_number);
      return;
    }
    int32_t index = file_record_of(file_number);
    if (index >= 0) {
      // A buffer that cannot be written out is reported (61 on a full disk); the file is
      // closed all the same.
      file_record_settle(index);
      file_record_release(index);
    }
    return;
  }
  for (int32_t index = 1; index <= file_connection_highest(); ++index)
    file_connection_close(index);
  for (int32_t n = 1; n <= FileNumberTable.size; ++n) {
    int32_t index = FileNumberTable.entries[n];
    if (index >= 0) {
      if (!error_pending()) file_record_settle(index);
      file_record_release(index);
    }
  }
}
