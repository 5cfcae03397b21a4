// The words the four threads hand over through and the trap
// tables. Their writers and readers are listed where frame.h declares them.
#include "runtime/frame/frame.h"

std::atomic<int32_t> EventFlag{0};
std::atomic<uint8_t> PauseFlag{0};
std::atomic<uint8_t> StopRequest{0};
std::atomic<uint8_t> CloseRequest{0};
std::atomic<int32_t> ExitRequest{0};
std::atomic<int32_t> ExitTrapEnabled{0};
std::atomic<int32_t> ThreadsDone{0};
std::atomic<int32_t> ThreadsStarted{0};
std::atomic<int32_t> WindowCreated{0};

int32_t RetryStatement = 0;
int32_t ResumeRequest = 0;
int32_t HandlerEntry = 0;
int32_t ErrorSourceLine = 0;
double LastLineLabel = 0;

KeyTrapRecord KeyTrapTable[KEY_TRAP_COUNT];
InputDeviceRecord InputDeviceTable[INPUT_DEVICE_COUNT + 1];
int32_t InputDeviceCount = 0;
ButtonTrapRecord ButtonTrapTable[BUTTON_TRAP_COUNT];

// Room for one record, the timer of ON TIMER without a number; start-up fills it.
static TimerRecord FirstTimerRecord;
TimerRecord* TimerTable = &FirstTimerRecord;
int32_t TimerCount = 1;
std::atomic<int32_t> TimerTableMoving{0};
std::atomic<int32_t> TimerWake{0};
