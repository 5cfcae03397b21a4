// The parser: source lines into the syntax tree, one recursive-descent function per BASIC
// construct, named after it (parse_for, parse_print, ...). Every syntax error of the program
// is reported; a statement with an error is skipped and parsing goes on with the next.
#pragma once

#include "basc/parser/tree.h"

struct Diagnostics;
struct SourceText;

ProgramTree parse_program(const SourceText& text, Diagnostics& diagnostics);
