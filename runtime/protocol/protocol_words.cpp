// The statement protocol's words. Their writers and readers are listed where protocol.h
// declares them.
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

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
void (*ProgramEntry)(int32_t) = nullptr;
void (*TrapHandlerRun)(int32_t) = nullptr;

void exit_request_close() {
  fetch_or_release(ExitRequest, EXIT_REQUEST_CLOSE);
  main_loop_wake();  // asleep while the program waits for a key
}
