// Shared by the platform's file sources only: recording the fault of a failing call.
#pragma once

#include "runtime/platform/platform_files.h"

// Every file call clears the fault first, so a success leaves PLATFORM_FAULT_NONE.
void file_fault_clear();
void file_fault_record(int32_t os_error, bool missing_folder);
// Records the system error of a call that failed on `name`; ENOENT is told apart by
// looking at the folder part of the name.
void file_fault_record_for(int32_t os_error, const char* name);
// True when a test asked this call to fail; the fault is then already recorded.
bool file_fault_injected();
