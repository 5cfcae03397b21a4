// The dialogue, compiled by basc from csillag.bas: what the tests and benchmarks see of it.
// basc names a variable after its BASIC name and type (name$ is NameStr, the SINGLE n is
// NValue, a pointer to its storage) in the namespace basic.
#pragma once

#include "runtime/compiled/compiled.h"

namespace basic {
extern BasicString* NameStr;  // name$
extern BasicString* SStr;     // s$
extern BasicString* AStr;     // a$
extern float* NValue;         // n, a SINGLE on the scratch stack
}  // namespace basic

using basic::AStr;
using basic::NameStr;
using basic::NValue;
using basic::SStr;
