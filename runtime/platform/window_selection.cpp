// The window's X selections: text the run-time copies becomes the CLIPBOARD and PRIMARY
// selections, which this window then serves to whoever asks (as UTF8_STRING, STRING or the
// list of TARGETS); a paste asks the owner of one of them for its text, which comes back as
// a PLATFORM_WINDOW_PASTE event. The selection events are caught in the wire hook and kept
// here (the window library would drop them), then served by the next delivery.
//
// THREADING: window thread only, like the rest of the window's events (window_events.cpp).
// Not supported: the incremental transfer of very large selections (INCR); a paste offered
// only that way brings nothing, and what this window offers (a screen of text) is always
// small enough to go at once.
#include "runtime/platform/window_events.h"
#include "runtime/platform/window_selection.h"

#include "runtime/platform/platform.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace {

Display* Connection = nullptr;
::Window OurWindow = 0;
Atom Clipboard = 0;
Atom Utf8String = 0;
Atom Targets = 0;
Atom PasteProperty = 0;

// The text this window offers while it owns the selections.
std::string Offered;
bool OwnsClipboard = false;
bool OwnsPrimary = false;

// Requests and answers kept by the wire hook until the delivery serves them.
constexpr int KEPT_SELECTION_EVENTS = 64;
XEvent KeptSelection[KEPT_SELECTION_EVENTS];
int KeptSelectionCount = 0;

// The paste waiting for its answer, and the text of the last one for the sink.
Atom PasteAsked = 0;   // the selection asked for, 0 when none
Atom PasteTarget = 0;  // UTF8_STRING first, then STRING from an owner that lacks it
int64_t PasteAskedMs = 0;
// An owner that never answers holds back the next paste only so long.
constexpr int64_t PASTE_ANSWER_MS = 2000;
std::string Pasted;

// UTF-8 as Latin-1 for a requestor that asks for STRING; '?' for what Latin-1 lacks.
std::string latin1_of(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    i += size_t(length);
  }
  return out;
}

// Latin-1 bytes as UTF-8, for an owner that only offers STRING.
std::string utf8_of_latin1(const unsigned char* bytes, unsigned long count) {
  std::string out;
  for (unsigned long i = 0; i < count; ++i) {
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<char>(bytes[i]));
    } else {
      out.push_back(static_cast<char>(0xC0 | (bytes[i] >> 6)));
      out.push_back(static_cast<char>(0x80 | (bytes[i] & 0x3F)));
    }
  }
  return out;
}

bool owns(Atom selection) {
  return (selection == Clipboard && OwnsClipboard) || (selection == XA_PRIMARY && OwnsPrimary);
}

// Answers one request for a selection this window owns; property None refuses it.
void request_answer(const XSelectionRequestEvent& request) {
  XSelectionEvent answer{};
  answer.type = SelectionNotify;
  answer.display = request.display;
  answer.requestor = request.requestor;
  answer.selection = request.selection;
  answer.target = request.target;
  answer.time = request.time;
  // An old client names no property: the target's name is the property then.
  const Atom property = request.property != None ? request.property : request.target;
  answer.property = None;
  if (owns(request.selection)) {
    if (request.target == Targets) {
      const Atom offered[] = {Targets, Utf8String, XA_STRING};
      XChangeProperty(Connection, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
      answer.property = property;
    } else if (request.target == Utf8String || request.target == XA_STRING) {
      const std::string text = request.target == Utf8String ? Offered : latin1_of(Offered);
      XChangeProperty(Connection, request.requestor, property, request.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                      int(text.size()));
      answer.property = property;
    }
  }
  XSendEvent(Connection, request.requestor, False, NoEventMask,
             reinterpret_cast<XEvent*>(&answer));
}

// The owner's answer to our paste: the text, or a second try with STRING, or nothing.
bool paste_answer_take(const XSelectionEvent& answer) {
  if (answer.selection != PasteAsked) return false;
  if (answer.property == None) {
    if (PasteTarget == Utf8String) {
      PasteTarget = XA_STRING;
      XConvertSelection(Connection, PasteAsked, XA_STRING, PasteProperty, OurWindow, CurrentTime);
      return false;
    }
    PasteAsked = 0;
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool taken = false;
  if (XGetWindowProperty(Connection, OurWindow, PasteProperty, 0, 1 << 24, True, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 8) {
    if (type == Utf8String) {
      Pasted.assign(reinterpret_cast<const char*>(data), count);
      taken = true;
    } else if (type == XA_STRING) {
      Pasted = utf8_of_latin1(data, count);
      taken = true;
    }
  }
  if (data != nullptr) XFree(data);
  PasteAsked = 0;
  return taken;
}

}  // namespace

void selection_attach(Display* connection, ::Window window) {
  Connection = connection;
  OurWindow = window;
  Clipboard = XInternAtom(connection, "CLIPBOARD", False);
  Utf8String = XInternAtom(connection, "UTF8_STRING", False);
  Targets = XInternAtom(connection, "TARGETS", False);
  PasteProperty = XInternAtom(connection, "CSILLAG_PASTE", False);
}

bool selection_events_waiting() { return KeptSelectionCount > 0; }

bool selection_event_keep(const XEvent* event) {
  switch (event->type) {
    case SelectionRequest:
      if (event->xselectionrequest.owner != OurWindow) return false;
      break;
    case SelectionClear:
    case SelectionNotify:
      if (event->xany.window != OurWindow) return false;
      break;
    default:
      return false;
  }
  // A full list loses the event; its requestor times out, as with an owner that is gone.
  if (KeptSelectionCount < KEPT_SELECTION_EVENTS) KeptSelection[KeptSelectionCount++] = *event;
  return true;
}

void selection_events_serve(PlatformWindowEventSink sink) {
  // Copied out first: answering may read the connection and keep more.
  XEvent events[KEPT_SELECTION_EVENTS];
  const int count = KeptSelectionCount;
  for (int i = 0; i < count; ++i) events[i] = KeptSelection[i];
  KeptSelectionCount = 0;
  for (int i = 0; i < count; ++i) {
    const XEvent& e = events[i];
    if (e.type == SelectionRequest) {
      request_answer(e.xselectionrequest);
    } else if (e.type == SelectionClear) {
      if (e.xselectionclear.selection == Clipboard) OwnsClipboard = false;
      if (e.xselectionclear.selection == XA_PRIMARY) OwnsPrimary = false;
    } else if (paste_answer_take(e.xselection)) {
      sink(PlatformWindowEvent{PLATFORM_WINDOW_PASTE, int32_t(Pasted.size()), 0, {}});
    }
  }
}

void platform_selection_offer(const char* utf8, size_t length) {
  if (Connection == nullptr) return;
  Offered.assign(utf8, length);
  XSetSelectionOwner(Connection, Clipboard, OurWindow, CurrentTime);
  XSetSelectionOwner(Connection, XA_PRIMARY, OurWindow, CurrentTime);
  OwnsClipboard = XGetSelectionOwner(Connection, Clipboard) == OurWindow;
  OwnsPrimary = XGetSelectionOwner(Connection, XA_PRIMARY) == OurWindow;
}

void platform_selection_paste(PlatformSelection which) {
  // One paste at a time.
  if (Connection == nullptr || (PasteAsked != 0 && platform_clock_ms() - PasteAskedMs < PASTE_ANSWER_MS))
    return;
  PasteAskedMs = platform_clock_ms();
  PasteAsked = which == PLATFORM_SELECTION_CLIPBOARD ? Clipboard : XA_PRIMARY;
  PasteTarget = Utf8String;
  XConvertSelection(Connection, PasteAsked, Utf8String, PasteProperty, OurWindow, CurrentTime);
}

const std::string& platform_selection_pasted() { return Pasted; }
