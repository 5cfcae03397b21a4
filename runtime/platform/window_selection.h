// The window's X selections, for the window's own events (window_events.cpp): the wire hook
// keeps the selection events of our window, the delivery serves them. Window thread only.
#pragma once

#include "runtime/platform/window_events.h"

#include <X11/Xlib.h>

void selection_attach(Display* connection, ::Window window);
// True when the event is one of ours, now kept: the wire hook drops it from the queue.
// Calls no Xlib function.
bool selection_event_keep(const XEvent* event);
bool selection_events_waiting();
// Answers the requests kept, and hands a paste's text to the sink.
void selection_events_serve(PlatformWindowEventSink sink);
