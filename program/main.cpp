// The process entry point of csillag: hands the program to the run-time's start-up.
#include "program/program.h"
#include "runtime/frame/frame.h"

int main(int argc, char** argv) { startup_main(argc, argv, run_program); }
