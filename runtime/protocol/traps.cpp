// The key and button trap tables; start-up fills the key traps' default codes.
#include "runtime/protocol/traps.h"

// Constant-initialised: a dynamic initialiser would write every record at start-up, and the
// button table alone is a megabyte and a half that no program that sets no trap touches.
constinit KeyTrapRecord KeyTrapTable[KEY_TRAP_COUNT]{};
InputDeviceRecord InputDeviceTable[INPUT_DEVICE_COUNT + 1];
int32_t InputDeviceCount = 0;
constinit ButtonTrapRecord ButtonTrapTable[BUTTON_TRAP_COUNT]{};
