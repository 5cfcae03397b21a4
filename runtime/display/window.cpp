// The window: created on the main thread through freeglut with its OpenGL context, then
// driven by an event loop of our own instead of glutMainLoop, so that the close button,
// Pause/Break, raw mouse motion and every key in the order typed, letters beyond Latin-1
// included, reach the run-time, and the close button never destroys the window.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/mouse_queue.h"
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/platform/window_events.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

std::atomic<int32_t> FramebufferObjectsAvailable{0};

namespace {

constexpr int32_t WINDOW_WIDTH = 640;   // 80 columns of 8 pixels
constexpr int32_t WINDOW_HEIGHT = 400;  // 25 rows of 16 pixels
constexpr int32_t PASTE_POLL_MS = 4;

// freeglut's fatal errors end the process at once, like every other exit of the run-time,
// so that no static destructor runs under the other threads' feet.
void window_fatal_error(const char* format, va_list args) {
  std::fputs("freeglut: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  platform_exit(1);
}

}  // namespace

void window_platform_event(const PlatformWindowEvent& event) {
  switch (event.kind) {
    case PLATFORM_WINDOW_CLOSE:
      // The window stays; main_loop sees the request and starts the shutdown, unless the
      // program has taken over exit requests.
      exit_request_close();
      break;
    case PLATFORM_WINDOW_KEY:
      window_key(event.key);
      break;
    case PLATFORM_WINDOW_RAW_MOTION:
      mouse_raw_move(event.a, event.b);
      break;
    case PLATFORM_WINDOW_PASTE:
      paste_queue_add(platform_selection_pasted().data(), platform_selection_pasted().size());
      break;
    case PLATFORM_WINDOW_EXPOSED:
      // The pass the window library makes for it finds nothing new; the next one draws.
      RedrawRequest = 1;
      break;
    default:
      break;
  }
}

namespace {

// The start-up icon images. Read on the window thread: the program does not change them
// (the window-icon statement is not part of this run-time), and table blocks never move.
void window_icon_show() {
  const uint32_t* images[2];
  int32_t sizes[2];
  int32_t count = 0;
  for (int32_t slot : WindowIconImages) {
    if (slot <= 0 || slot >= ImageTable.capacity) continue;
    const ImageRecord* r = image_record(slot);
    if (r->in_use == 0 || r->bytes_per_pixel != 4 || r->width != r->height) continue;
    images[count] = reinterpret_cast<const uint32_t*>(image_data(r));
    sizes[count++] = r->width;
  }
  platform_window_icon_set(images, sizes, count);
}

const char* program_name(const char* path) {
  if (path == nullptr) return "csillag";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Each turn: hand over our own events, ask for a repaint when a frame is ready (the
// producer wakes the loop for it), let freeglut dispatch its events, timers and repaints,
// then sleep until the connection has something, a frame is ready or the frame timer is due.
[[noreturn]] void window_event_loop() {
  for (;;) {
    platform_window_events_deliver();
    cell_selection_window_turn();
    const bool pasting = paste_queue_drain();
    if (display_has_news()) glutPostRedisplay();
    glutMainLoopEvent();
    int32_t wait_ms = FrameTimerDueMs - glutGet(GLUT_ELAPSED_TIME);
    // A paste goes on as the program takes keys, which does not wake the window.
    if (pasting && wait_ms > PASTE_POLL_MS) wait_ms = PASTE_POLL_MS;
    platform_window_events_wait(wait_ms > 0 ? wait_ms : 0);
  }
}

}  // namespace

void window_run(int argc, char** argv) {
  std::string reason;
  if (!platform_window_display_check(&reason)) {
    std::fprintf(stderr, "%s: no display to open the window on: %s.\n",
                 program_name(argc > 0 ? argv[0] : nullptr), reason.c_str());
    platform_exit(1);
  }
  window_program_name_set(program_name(argc > 0 ? argv[0] : nullptr));
  glutInitErrorFunc(window_fatal_error);
  glutInit(&argc, argv);
  // A close message that ever got past our own handling must not end the process from
  // inside freeglut; the run-time ends it through the main loop's shutdown.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(WINDOW_WIDTH, WINDOW_HEIGHT);
  if (glutGet(GLUT_DISPLAY_MODE_POSSIBLE) == 0) platform_exit(1);

  glutCreateWindow("Untitled");
  // At once: from now on the close button can be pressed, and freeglut must never see it.
  // Without our own events the window would have no keys and a close button that destroys
  // it, so a window we cannot attach to is no window at all.
  if (!platform_window_events_attach(window_platform_event)) {
    std::fprintf(stderr, "%s: the window's events cannot be taken over (no current OpenGL "
                 "context).\n", program_name(argc > 0 ? argv[0] : nullptr));
    platform_exit(1);
  }
  store_release(WindowCreated, 1);
  platform_window_size_fix(WINDOW_WIDTH, WINDOW_HEIGHT);
  platform_window_place_unmanaged();
  window_icon_show();

  GLenum glew = glewInit();
  if (glew != GLEW_OK) show_alert(reinterpret_cast<const char*>(glewGetErrorString(glew)));
  store_release(FramebufferObjectsAvailable, glewIsSupported("GL_EXT_framebuffer_object") ? 1 : 0);

  glutDisplayFunc(display_callback);
  glutTimerFunc(FRAME_TIMER_MS, frame_timer, 0);
  FrameTimerDueMs = glutGet(GLUT_ELAPSED_TIME) + FRAME_TIMER_MS;
  glutMouseFunc(on_mouse_button);
  glutMotionFunc(on_mouse_motion);
  glutPassiveMotionFunc(on_mouse_motion);
  glutReshapeFunc(on_reshape);
  glutMouseWheelFunc(on_mouse_wheel);

  window_event_loop();
}
