// RND and RANDOMIZE: two 24-bit linear congruential generators, QBasic's and GW-BASIC's, each
// with its own state so that a program sees the one sequence of its dialect. RND is the state
// over 2^24, which a SINGLE holds exactly. Program thread only.
#include "runtime/numbers/numbers.h"

#include <bit>
#include <cmath>

namespace {

constexpr uint32_t STATE_MASK = 0xFFFFFF;
constexpr float STATE_SCALE = 1.0f / 16777216.0f;

// The generators' states before a program's first RND or RANDOMIZE: QBasic's documented
// start, and the state GW-BASIC's first RND(0) shows.
constexpr uint32_t QBASIC_START = 0x50000;
constexpr uint32_t GW_START = 0x4FC752;

uint32_t QbasicState = QBASIC_START;
uint32_t GwState = GW_START;

uint32_t qbasic_step(uint32_t x) { return (x * 0xFD43FDu + 0xC39EC3u) & STATE_MASK; }
uint32_t gw_step(uint32_t x) { return (x * 214013u + 2531011u) & STATE_MASK; }

// GW-BASIC keeps a number as a 24-bit mantissa whose top bit, always 1 in a normal number, is
// replaced by the sign, then an exponent byte of 128 plus the power of two. These are the top
// four bytes of that form of `v`: its bits past the 24th are cut off, not rounded, so a
// SINGLE widened to DOUBLE gives the same bytes as the SINGLE itself.
struct GwBytes {
  uint32_t exponent, mantissa;  // mantissa: 24 bits, the sign in the top one
};

GwBytes gw_bytes(double v) {
  if (v == 0) return {0, 0};
  int power = 0;
  const double fraction = std::frexp(std::fabs(v), &power);  // in [0.5, 1)
  const auto bits = uint32_t(std::ldexp(fraction, 24));
  const uint32_t sign = v < 0 ? 0x800000u : 0u;
  return {uint32_t(power + 128) & 0xFFu, (bits & 0x7FFFFFu) | sign};
}

// RND with a negative argument restarts GW-BASIC's generator from the argument's mantissa (the
// exponent does not count, so -1, -2 and -0.5 restart alike). A SINGLE's mantissa has 24 bits,
// so nothing is cut.
uint32_t gw_restart(float n) { return gw_bytes(n).mantissa; }

// The 16 bits GW-BASIC's RANDOMIZE puts in the middle of the state: an INTEGER's own bits, or
// for any other number the two halves of its top four bytes XORed together. A negative
// INTEGER expression took the second way in GW-BASIC as well (the prompt's INTEGER does not:
// random_seed_integer). The compiler passes every argument as a
// DOUBLE, so a whole number in 0..32767 is taken as an INTEGER: a literal seed is one, a
// SINGLE variable holding such a number is not and seeds differently in GW-BASIC.
uint32_t gw_seed_word(double n) {
  if (n >= 0 && n <= 32767 && n == std::trunc(n)) return uint32_t(n);
  const GwBytes b = gw_bytes(n);
  const uint32_t high = (b.exponent << 8) | (b.mantissa >> 16);
  const uint32_t low = b.mantissa & 0xFFFFu;
  return high ^ low;
}

// RANDOMIZE in both generators keeps the state's low byte; GW-BASIC's then takes a step,
// QBasic's does not.
void gw_randomize(uint32_t word) { GwState = gw_step((word << 8) | (GwState & 0xFFu)); }

float qbasic_next(float n, bool given) {
  if (given && n < 0) {
    const auto b = std::bit_cast<uint32_t>(n);
    QbasicState = (b + (b >> 24)) & STATE_MASK;
  }
  if (!given || n != 0) QbasicState = qbasic_step(QbasicState);
  return float(QbasicState) * STATE_SCALE;
}

float gw_next(float n, bool given) {
  if (given && n < 0) GwState = gw_restart(n);
  if (!given || n != 0) GwState = gw_step(GwState);
  return float(GwState) * STATE_SCALE;
}

}  // namespace

float random_next(float n, bool given) {
  return NumberDialect == NUMBER_DIALECT_GW ? gw_next(n, given) : qbasic_next(n, given);
}

void random_seed(double n) {
  if (NumberDialect == NUMBER_DIALECT_GW) {
    gw_randomize(gw_seed_word(n));
    return;
  }
  const uint32_t h = uint32_t(std::bit_cast<uint64_t>(n) >> 32);
  QbasicState = (((h ^ (h >> 16)) & 0xFFFFu) << 8) | (QbasicState & 0xFFu);
}

void random_seed_integer(int16_t n) {
  if (NumberDialect == NUMBER_DIALECT_GW) {
    gw_randomize(uint16_t(n));
    return;
  }
  random_seed(n);
}

void random_reset() {
  QbasicState = QBASIC_START;
  GwState = GW_START;
}
