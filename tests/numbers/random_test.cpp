// RND and RANDOMIZE: QBasic's generator against its documented sequence and restarts, and
// GW-BASIC's against transcripts of GW-BASIC's own runs (its numbers times 2^24, which are
// whole: the generator's 24-bit states).
#include "tests/numbers/numbers_testing.h"

#include <cmath>

using namespace numbers_testing;

namespace {

using RandomQbasic = Fresh;
using RandomGw = Fresh;

// One statement of a transcript: RND, RND(argument), or RANDOMIZE argument followed by RND(0).
enum Step { RND, RND_OF, RANDOMIZE };

struct TranscriptCase {
  Step step;
  double argument;
  uint32_t state;  // the value shown, times 2^24
};

double state_of(float rnd) { return double(rnd) * 16777216.0; }

// Half a unit in the last of the seven digits PRINT shows of `v`.
double print_tolerance(double v) { return 0.5 * std::pow(10.0, std::floor(std::log10(v)) - 6); }

void replay(const TranscriptCase* begin, const TranscriptCase* end) {
  for (const TranscriptCase* c = begin; c != end; ++c) {
    float r = 0;
    switch (c->step) {
      case RND: r = random_next(0, false); break;
      case RND_OF: r = random_next(float(c->argument), true); break;
      case RANDOMIZE:
        random_seed(c->argument);
        r = random_next(0, true);
        break;
    }
    EXPECT_EQ(state_of(r), c->state) << "row " << (c - begin) << " argument " << c->argument;
  }
}

}  // namespace

TEST_F(RandomQbasic, StartsWithTheDocumentedSequence) {
  const double printed[] = {.7055475, .533424, .5795186, .2895625,
                            .301948,  .7747401, .01401764, .7607236};
  for (double p : printed) {
    const float r = random_next(0, false);
    EXPECT_NEAR(r, p, print_tolerance(p));
    EXPECT_EQ(state_of(r), std::trunc(state_of(r))) << p;  // a 24-bit state over 2^24
  }
}

TEST_F(RandomQbasic, ZeroRepeatsAndPositiveArgumentsAdvance) {
  EXPECT_EQ(random_next(0, true), 0x50000 / 16777216.0f);  // before any RND: the start state
  const float first = random_next(1, true);
  EXPECT_NEAR(first, .7055475, print_tolerance(.7055475));
  EXPECT_EQ(random_next(0, true), first);
  EXPECT_EQ(random_next(0, true), first);
  EXPECT_NEAR(random_next(123.5f, true), .533424, print_tolerance(.533424));
}

TEST_F(RandomQbasic, NegativeArgumentRestartsFromItsBits) {
  random_next(0, false);
  EXPECT_NEAR(random_next(-1, true), .224007, print_tolerance(.224007));
  random_next(0, false);
  const float again = random_next(-1, true);
  EXPECT_NEAR(again, .224007, print_tolerance(.224007));
  // The exponent's bits count too: -2 is not -1's restart.
  EXPECT_NE(random_next(-2, true), again);
}

// The middle 16 bits come from the seed's high word, folded; the low byte stays.
TEST_F(RandomQbasic, RandomizeReplacesTheMiddleOfTheState) {
  random_seed(1);  // high word 3FF00000h: fold 3FF0h, low byte of the start state 00h
  EXPECT_EQ(state_of(random_next(0, true)), 0x3FF000);
  random_reset();
  random_next(0, false);  // state B49FC3h
  random_seed(-1);        // high word BFF00000h
  EXPECT_EQ(state_of(random_next(0, true)), 0xBFF0C3);
  random_seed(0);
  EXPECT_EQ(state_of(random_next(0, true)), 0x0000C3);
  random_seed(1e6);  // high word 412E8480h: 412Eh ^ 8480h
  EXPECT_EQ(state_of(random_next(0, true)), 0xC5AEC3);
  random_seed_integer(-1);  // the prompt's INTEGER seeds as its value does
  EXPECT_EQ(state_of(random_next(0, true)), 0xBFF0C3);
}

TEST_F(RandomGw, StartsWithGwBasicsSequence) {
  number_dialect_set(NUMBER_DIALECT_GW);
  const TranscriptCase cases[] = {
      {RND_OF, 0, 5228370},   {RND, 0, 2035917},  {RND, 0, 10936412}, {RND, 0, 14577071},
      {RND, 0, 12243382},     {RND, 0, 13402529}, {RND, 0, 1236448},  {RND, 0, 8226083},
      {RND, 0, 7625562},      {RND, 0, 1799349},  {RND, 0, 15946916}, {RND_OF, 0, 15946916},
      {RND_OF, 7, 11808983},
  };
  replay(std::begin(cases), std::end(cases));
}

// A negative argument restarts from its 24-bit mantissa, the sign in the top bit, whatever
// the exponent and the state before.
TEST_F(RandomGw, NegativeArgumentRestartsFromItsMantissa) {
  number_dialect_set(NUMBER_DIALECT_GW);
  const TranscriptCase cases[] = {
      {RND_OF, -1, 10919619},   {RND_OF, -2, 10919619},   {RND_OF, -0.5, 10919619},
      {RND_OF, -16, 10919619},  {RND_OF, -3, 15113923},   {RND_OF, -1.5, 15113923},
      {RND_OF, -5, 4628163},    {RND_OF, -7, 8822467},    {RND_OF, -9, 7773891},
      {RND_OF, -1e10, 1882584}, {RND_OF, -0.1, 9284700},  {RND, 0, 5900719},
      {RND_OF, -0.0, 5900719},
  };
  replay(std::begin(cases), std::end(cases));
}

// From a fresh run each: the state GW-BASIC's RANDOMIZE made, as RND(0) shows it.
TEST_F(RandomGw, RandomizeFromTheStart) {
  number_dialect_set(NUMBER_DIALECT_GW);
  const TranscriptCase cases[] = {
      {RANDOMIZE, 0, 3302861},        {RANDOMIZE, 1, 7758541},      {RANDOMIZE, -1, 11396557},
      {RANDOMIZE, 2, 12214221},       {RANDOMIZE, 0.5, 11691469},   {RANDOMIZE, 12345, 12958413},
      {RANDOMIZE, 1e6, 15796685},     {RANDOMIZE, -32768, 8447437}, {RANDOMIZE, 32767, 7235789},
      {RANDOMIZE, 32768, 8545741},    {RANDOMIZE, 65536, 8349133},  {RANDOMIZE, 1.5, 11445709},
      {RANDOMIZE, 2.5, 2885069},      {RANDOMIZE, 255, 15427789},
  };
  for (const TranscriptCase& c : cases) {
    random_reset();
    replay(&c, &c + 1);
  }
}

// RANDOMIZE's prompt reads an INTEGER, whose own bits seed even when it is negative; the
// expression -1 seeds by its SINGLE form.
TEST_F(RandomGw, PromptSeedsWithTheIntegersOwnBits) {
  number_dialect_set(NUMBER_DIALECT_GW);
  random_seed_integer(-1);
  EXPECT_EQ(state_of(random_next(0, true)), 15624397);
  random_reset();
  random_seed(-1);
  EXPECT_EQ(state_of(random_next(0, true)), 11396557);
  random_reset();
  random_seed_integer(5);
  EXPECT_EQ(state_of(random_next(0, true)), 8804045);
}

// One run of RND and RANDOMIZE mixed; RANDOMIZE keeps the state's low byte, so the same seed
// gives different states at different points. The seeds .1 and .1# differ in their bits.
TEST_F(RandomGw, FollowsAGwBasicTranscript) {
  number_dialect_set(NUMBER_DIALECT_GW);
  const TranscriptCase cases[] = {
      {RND_OF, 0, 5228370},
      {RND, 0, 2035917},
      {RANDOMIZE, 1, 527708},
      {RND, 0, 11462319},
      {RANDOMIZE, 1, 10884534},
      {RND_OF, -1.1f, 5090396},
      {RANDOMIZE, 1, 9898671},
      {RND_OF, -5, 4628163},
      {RND_OF, -5, 4628163},
      {RND, 0, 13078138},
      {RND_OF, -0.5, 10919619},
      {RND_OF, 2, 10980986},
      {RANDOMIZE, -7.25, 13192533},
      {RND, 0, 5524164},
      {RANDOMIZE, 0.1f, 14035319},
      {RANDOMIZE, 0.1, 9877854},
      {RANDOMIZE, 1e30, 1447337},
      {RANDOMIZE, 3.14159265358979, 11651016},
      {RND_OF, 1e30, 8021867},
      {RND_OF, 0, 8021867},
      {RND_OF, 0.001, 7394434},
      {RANDOMIZE, 40000, 13553981},
      {RANDOMIZE, -1e30f, 7850252},
  };
  replay(std::begin(cases), std::end(cases));
}

TEST_F(RandomGw, KeepsItsOwnStateApartFromQbasics) {
  number_dialect_set(NUMBER_DIALECT_GW);
  EXPECT_EQ(state_of(random_next(0, false)), 2035917);
  number_dialect_set(NUMBER_DIALECT_QBASIC);
  EXPECT_NEAR(random_next(0, false), .7055475, print_tolerance(.7055475));
  number_dialect_set(NUMBER_DIALECT_GW);
  EXPECT_EQ(state_of(random_next(0, false)), 10936412);
}
