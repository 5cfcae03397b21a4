// The process entry of every program basc compiles: the run-time's start-up with the
// compiled program. Kept apart from the run-time library, whose users (tests, embedding)
// bring their own main.
#include "runtime/compiled/compiled.h"

int main(int argc, char** argv) { startup_main(argc, argv, run_program); }
