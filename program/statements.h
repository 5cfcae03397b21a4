// The compiled statement forms the dialogue uses; they are the run-time's, for every program.
#pragma once

#include "runtime/compiled/statements.h"
