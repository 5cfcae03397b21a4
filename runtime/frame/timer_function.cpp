// TIMER: the seconds since local midnight, in steps of one BIOS tick or of a given accuracy,
// from the run-time's clock and the time-of-day base that start-up took.
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/protocol/clock.h"

#include <cmath>

float timer_single() {
  if (error_pending()) return 0;
  double seconds = time_of_day_ms() / 1000.0;
  return float(std::nearbyint(seconds * 18.2) / 18.2);
}

double timer_double(double accuracy) {
  if (error_pending()) return 0;
  if (!(accuracy > 0)) {
    error_raise(5);
    return 0;
  }
  double seconds = time_of_day_ms() / 1000.0;
  double steps = 1.0 / accuracy;
  return std::nearbyint(seconds * steps) / steps;
}
