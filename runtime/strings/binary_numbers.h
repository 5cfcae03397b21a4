// Numbers as the bytes a record file holds them in, and back: MKI$, MKL$, MKS$, MKD$ and
// CVI, CVL, CVS, CVD (INTEGER and LONG little-endian, SINGLE and DOUBLE in IEEE form), and
// the old interpreter's own floating format, which its MKS$/MKD$/CVS/CVD use (and QBasic's
// MKSMBF$, MKDMBF$, CVSMBF, CVDMBF): a biased exponent byte last (0 means zero), the sign
// in the top bit of the byte before it, then the mantissa below its implied leading bit,
// the value being 0.1mmm (binary) times 2^(exponent - 128). Program thread only.
#pragma once

#include <cstdint>

struct BasicString;

// New temporaries holding the value's bytes.
BasicString* string_mki(int16_t value);
BasicString* string_mkl(int32_t value);
BasicString* string_mks(float value);
BasicString* string_mkd(double value);
BasicString* string_mks_old(float value);
BasicString* string_mkd_old(double value);

// The value in the string's first bytes. A string shorter than the value's bytes is error 5
// and gives 0. The operand is consumed.
int16_t string_cvi(BasicString* s);
int32_t string_cvl(BasicString* s);
float string_cvs(BasicString* s);
double string_cvd(BasicString* s);
float string_cvs_old(BasicString* s);
double string_cvd_old(BasicString* s);

// The old format's bytes of a value. A value beyond its range becomes the largest of its
// sign; one too small for it becomes 0. A DOUBLE keeps all its bits (the format's mantissa is
// longer), a SINGLE too.
void old_single_bytes(float value, uint8_t out[4]);
void old_double_bytes(double value, uint8_t out[8]);
float old_single_value(const uint8_t in[4]);
// The format's 55 bits of mantissa are rounded to a DOUBLE's 53 (to the nearest, ties even).
double old_double_value(const uint8_t in[8]);
