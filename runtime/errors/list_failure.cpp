// The run-time's answer to one of its item lists that cannot grow. The list only reports
// the failure; no statement can go on without the item it asked for, so here the process
// ends, saying why.
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/util/item_list.h"

void error_list_failed(const ItemList* list, ListFailure failure) {
  if (failure == LIST_NO_BLOCK && list != nullptr) {
    // The list would point at a block that does not exist: tell the user, then end the
    // process rather than continue.
    show_alert("list_add: failed to allocate new buffer, structure size:");
    show_alert_number(list->slot_size);
    platform_exit(0);
  }
  error_critical(257);  // "Out of memory"
}
