// The key and button trap tables; start-up fills the key traps' default codes.
#include "runtime/protocol/traps.h"

KeyTrapRecord KeyTrapTable[KEY_TRAP_COUNT];
InputDeviceRecord InputDeviceTable[INPUT_DEVICE_COUNT + 1];
int32_t InputDeviceCount = 0;
ButtonTrapRecord ButtonTrapTable[BUTTON_TRAP_COUNT];
