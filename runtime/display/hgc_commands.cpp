// Hardware graphics commands: queued by the program thread in issue order, executed by the
// renderer when the frame they were issued for is presented, and removed by the program
// thread once the renderer has passed them. See THREADING in renderer.h.
#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/errors/errors.h"
#include "runtime/platform/window_events.h"
#include "runtime/util/shared_word.h"

#include <algorithm>
#include <cstring>
#include <new>

std::atomic<int32_t> HgcFirst{0};
std::atomic<int32_t> HgcLast{0};
std::atomic<int32_t> HgcLastExecuted{0};
std::atomic<int32_t> HgcOldestKept{0};

namespace {

Hgc* hgc_at(int32_t index) { return static_cast<Hgc*>(list_get(HgcList, index)); }

// Appends a complete command: it is filled before the link to it is published.
int32_t hgc_append(int32_t type, int32_t source, int32_t destination, const void* parameters,
                   int32_t parameter_bytes) {
  ListFailure failure = LIST_OK;
  int32_t index = list_add(HgcList, &failure);
  if (index == 0) error_list_failed(HgcList, failure);
  Hgc* c = new (list_get(HgcList, index)) Hgc{};
  c->order = load_acquire(NextFrameOrder);
  c->type = type;
  c->source = source;
  c->destination = destination;
  if (parameters != nullptr)
    std::memcpy(c->parameters, parameters, std::clamp(parameter_bytes, 0, HGC_PARAMETER_BYTES));
  // The issuer is the only writer of HgcLast and HgcFirst.
  Hgc* last = hgc_at(load_relaxed(HgcLast));
  if (last == nullptr) {
    store_release(HgcFirst, index);
  } else {
    store_release(last->next, index);
  }
  store_release(HgcLast, index);
  return index;
}

// ---- The renderer's walk --------------------------------------------------------------------

// The command after `position`; the first command when nothing has been passed yet.
int32_t hgc_after(int32_t position) {
  if (position == 0) return load_acquire(HgcFirst);
  Hgc* c = hgc_at(position);
  return c != nullptr ? load_acquire(c->next) : 0;
}

void hgc_mark(int32_t index, Hgc& c) {
  if (load_acquire(c.executed) != 0) return;
  store_release(c.executed, 1);
  store_release(HgcLastExecuted, index);
  compare_exchange(HgcOldestKept, 0, index);
}

void hgc_missing(HgcWalk& walk, int32_t index) {
  Hgc* oldest = hgc_at(load_acquire(HgcOldestKept));
  show_alert_number(static_cast<int32_t>(walk.latest));
  show_alert_number(static_cast<int32_t>(oldest != nullptr ? oldest->order : 0));
  show_alert_number(index);
  show_alert("Renderer: Command does not exist.");
  walk.stopped = 1;
}

// The command after `position` and its index in `next`; null at the end of the list or,
// after the alerts, at a link to a command that does not exist.
Hgc* hgc_step(HgcWalk& walk, int32_t position, int32_t& next) {
  if (walk.stopped) return nullptr;
  next = hgc_after(position);
  if (next == 0) return nullptr;
  Hgc* c = hgc_at(next);
  if (c == nullptr) hgc_missing(walk, next);
  return c;
}

// Image rectangles are drawn here; the triangle and depth commands belong to statements this
// program does not have, so they are only passed.
void hgc_draw(const Hgc& c) {
  if (c.type != HGC_DRAW_RECT) return;
  HgcRect r;
  std::memcpy(&r, c.parameters, sizeof r);
  draw_image_quad(r.dx1, r.dy1, r.dx2, r.dy2, c.source, c.destination, r.sx1, r.sy1, r.sx2, r.sy2,
                  r.blend, r.smooth);
}

bool hgc_draws(const Hgc& c) {
  return c.type == HGC_DRAW_RECT || c.type == HGC_TRIANGLE_2D || c.type == HGC_TRIANGLE_3D ||
         c.type == HGC_CLEAR_DEPTH;
}

// What every pass does first: the commands of frames older than the one presented. Only
// frees and drawing into images matter now; drawing onto a layer of an old frame is
// already out of date.
void hgc_catch_up(HgcWalk& walk) {
  walk.caught_up = 1;
  int32_t position = load_acquire(HgcLastExecuted);
  if (position != 0 && hgc_at(position) == nullptr) {
    show_alert("Rendering: Last HGC is NULL!");
    walk.stopped = 1;
    return;
  }
  int32_t next = 0;
  while (Hgc* c = hgc_step(walk, position, next)) {
    if (c->order >= walk.latest) break;
    if (c->type == HGC_FREE) {
      free_hardware_img(c->source);
    } else if (c->destination > 0 && hgc_draws(*c)) {
      hgc_draw(*c);
    }
    hgc_mark(next, *c);
    position = next;
  }
  if (!walk.stopped) walk.current_start = position;
}

}  // namespace

int32_t hgc_issue(int32_t type, int32_t source, int32_t destination, const void* parameters,
                  int32_t parameter_bytes) {
  hgc_remove_executed();
  const int32_t index = hgc_append(type, source, destination, parameters, parameter_bytes);
  platform_window_wake();  // the window draws it now, not at its next timer tick
  return index;
}

// A command whose successor is older than the last executed one lies wholly behind the
// renderer, which never looks behind its last executed command; that one and everything
// after it stay.
void hgc_remove_executed() {
  Hgc* last_executed = hgc_at(load_acquire(HgcLastExecuted));
  int32_t first = load_acquire(HgcOldestKept);
  if (last_executed == nullptr || first == 0) return;
  const int64_t limit = last_executed->order;
  int32_t at = first;
  for (;;) {
    Hgc* c = hgc_at(at);
    if (c == nullptr || load_acquire(c->executed) == 0) break;
    int32_t next = load_acquire(c->next);
    Hgc* successor = hgc_at(next);
    if (successor == nullptr || successor->order >= limit) break;
    // The image's texture may still be drawn by commands the renderer has not reached: it
    // goes with a free stamped for the frame being made now.
    if (c->type == HGC_FREE_DEFERRED) hgc_append(HGC_FREE, c->source, 0, nullptr, 0);
    ListFailure failure = LIST_OK;
    if (list_remove(HgcList, at, &failure) == 0 && failure != LIST_OK)
      error_list_failed(HgcList, failure);
    at = next;
  }
  if (at == first) return;
  store_release(HgcFirst, at);
  compare_exchange(HgcOldestKept, first, at);
}

HgcWalk hgc_walk_begin(int64_t latest) { return HgcWalk{latest, 0, 0, 0}; }

void hgc_execute_layer(HgcWalk& walk, int32_t destination) {
  if (walk.stopped) return;
  const bool first_layer = walk.caught_up == 0;
  if (first_layer) hgc_catch_up(walk);
  int32_t position = walk.current_start;
  int32_t next = 0;
  while (Hgc* c = hgc_step(walk, position, next)) {
    if (c->order != walk.latest) break;
    if (first_layer && c->type == HGC_FREE) {
      free_hardware_img(c->source);
    } else if (hgc_draws(*c) &&
               (c->destination == destination || (first_layer && c->destination > 0))) {
      hgc_draw(*c);
    }
    hgc_mark(next, *c);
    position = next;
  }
}

bool hgc_waiting() { return hgc_after(load_acquire(HgcLastExecuted)) != 0; }
