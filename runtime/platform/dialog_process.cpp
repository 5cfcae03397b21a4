// The dialog process: desktop message boxes are shown by a helper process that is forked
// while the program still has a single thread, before main() runs.
//
// Why: the dialog library opens its own X connection in a forked process. A process forked
// from a running, multi-threaded program inherits every lock another thread held at that
// moment (Xlib's global lock while the window thread opens or reads its display, for one)
// and can hang on it for ever, leaving the asking thread blocked with no box on screen.
// A process forked before any thread exists holds no such lock, and so do its own children.
//
// THREADING: any thread may ask. Each box gets a socket pair of its own; only the hand-over
// of its far end to the dialog process is serialised (a short mutex), so several boxes may
// be open at once and each blocks only the thread that asked. The dialog process forks one
// child per box and ends when the program's end of the request socket closes.
//
// No box outlives its asker: the dialog library draws the box in a process of its own, so
// each box child leads a process group that holds both, and a watch process in the group
// ends the whole group when the asker's end of the box socket closes, whether the program
// ended (by any signal: the kernel closes the socket) or took its boxes down. The watch is
// a process, not a thread: the box child must stay single-threaded, since the dialog
// library forks it, and a fork taken while another thread holds a lock (the allocator's,
// for one) leaves the library's process hanging on that lock with no box on screen.
#include "runtime/platform/message_box_internal.h"
#include "runtime/platform/platform.h"

#include <SDL2/SDL_messagebox.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program's end of the request socket; -1 when the dialog process could not start.
// Written once before main(); read-only afterwards.
int DialogRequests = -1;
pid_t DialogProcess = -1;  // written once before main(), and by dialog_process_end
std::mutex HandOverLock;

struct DialogRequest {
  uint32_t type;
  uint32_t display_length, caption_length, text_length;
};

// Sockets only: MSG_NOSIGNAL turns a vanished reader into an error instead of SIGPIPE.
bool write_all(int fd, const void* data, size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t n = send(fd, p, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= size_t(n);
  }
  return true;
}

bool read_all(int fd, void* data, size_t length) {
  char* p = static_cast<char*>(data);
  while (length > 0) {
    ssize_t n = read(fd, p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= size_t(n);
  }
  return true;
}

bool read_text(int fd, uint32_t length, std::string* text) {
  text->assign(length, '\0');
  return read_all(fd, text->data(), length);
}

// One byte of data with room for one passed descriptor. Points into itself: set up in place.
struct DescriptorMessage {
  char byte;
  iovec io;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  msghdr header;
};

void descriptor_message_init(DescriptorMessage* m) {
  *m = {};
  m->io = {&m->byte, 1};
  m->header.msg_iov = &m->io;
  m->header.msg_iovlen = 1;
  m->header.msg_control = m->control;
  m->header.msg_controllen = sizeof m->control;
}

// Passes a file descriptor to the other end of a Unix socket.
bool descriptor_send(int socket, int fd) {
  DescriptorMessage m;
  descriptor_message_init(&m);
  cmsghdr* header = CMSG_FIRSTHDR(&m.header);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
  ssize_t n;
  do n = sendmsg(socket, &m.header, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == 1;
}

// The next descriptor passed to this socket; -1 when the other end has closed.
int descriptor_receive(int socket) {
  for (;;) {
    DescriptorMessage m;
    descriptor_message_init(&m);
    ssize_t n = recvmsg(socket, &m.header, MSG_CMSG_CLOEXEC);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    cmsghdr* header = CMSG_FIRSTHDR(&m.header);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) continue;
    int fd;
    std::memcpy(&fd, CMSG_DATA(header), sizeof(int));
    return fd;
  }
}

// The run-time's texts are bytes of the program's 8-bit character set; the dialog library
// wants UTF-8. Bytes from 0x80 are taken as Latin-1 so that no invalid sequence reaches it.
std::string text_to_utf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Shows one box with the dialog library; the answer, or 0 when it could not be shown, with
// the library's reason in `failure`.
int32_t dialog_show(const std::string& text, const std::string& caption, uint32_t type,
                    std::string* failure) {
  std::string utf8_text = text_to_utf8(text);
  std::string utf8_caption = text_to_utf8(caption);
  // Return picks Yes (or OK), Escape picks No (or OK); closing the box counts as Escape.
  const SDL_MessageBoxButtonData yes_no[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
       "OK"},
  };
  bool yes_no_box = message_box_is_yes_no(type);
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.title = utf8_caption.c_str();
  data.message = utf8_text.c_str();
  data.numbuttons = yes_no_box ? 2 : 1;
  data.buttons = yes_no_box ? yes_no : ok;
  int button = -1;
  if (SDL_ShowMessageBox(&data, &button) != 0) {
    *failure = std::string("the dialog library refused: ") + SDL_GetError();
    return 0;
  }
  if (button == IDYES || button == IDNO || button == IDOK) return button;
  return yes_no_box ? IDNO : IDOK;
}

// Ends this box child's process group, the box on the screen with it, once the asker's end
// of the box socket closes. The asker sends nothing after its request, so anything that
// makes the socket readable is that end. Returns the watch process, or -1 when there is
// none (the box then stays until it is answered, as it would without the watch).
pid_t asker_hang_up_watch(int fd) {
  pid_t group = getpid();
  pid_t watch = fork();
  if (watch != 0) return watch;
  pollfd asker{fd, POLLIN | POLLRDHUP, 0};
  for (;;) {
    int n = poll(&asker, 1, -1);
    if (n > 0) break;
    if (n < 0 && errno != EINTR) _exit(0);  // cannot watch
  }
  kill(-group, SIGKILL);
  _exit(0);
}

// The answer, and when there is none the reason, as a length and its bytes.
void answer_write(int fd, int32_t answer, const std::string& failure) {
  uint32_t length = answer == 0 ? uint32_t(failure.size()) : 0;
  if (write_all(fd, &answer, sizeof answer) && length > 0 && write_all(fd, &length, sizeof length))
    write_all(fd, failure.data(), length);
}

// One box, in a child of the dialog process: reads the request, shows it, writes the answer.
[[noreturn]] void dialog_serve(int fd) {
  DialogRequest request{};
  std::string display, caption, text;
  std::string failure = "the box request was cut short";
  int32_t answer = 0;
  pid_t watch = -1;
  if (read_all(fd, &request, sizeof request) && read_text(fd, request.display_length, &display) &&
      read_text(fd, request.caption_length, &caption) &&
      read_text(fd, request.text_length, &text)) {
    setenv("DISPLAY", display.c_str(), 1);  // the program's, as it is now
    std::signal(SIGCHLD, SIG_DFL);          // the dialog library waits for a child of its own
    // A group of its own, which the watch and the dialog library's process join by being
    // forked: only then may the watch end the group, which is never the program's.
    if (setpgid(0, 0) == 0) watch = asker_hang_up_watch(fd);
    answer = dialog_show(text, caption, request.type, &failure);
  }
  answer_write(fd, answer, failure);
  if (watch > 0) kill(watch, SIGKILL);  // answered: nothing is left to watch for
  _exit(0);
}

[[noreturn]] void dialog_process_run(int requests) {
  // Hold none of the program's files and pipes open: whoever reads its output, or waits for
  // a pipe it inherited, must see the end of it when the program ends.
  if (requests <= STDERR_FILENO) requests = fcntl(requests, F_DUPFD, STDERR_FILENO + 1);
  int null_device = open("/dev/null", O_RDWR);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null_device, fd);
  if (requests > STDERR_FILENO + 1) close_range(STDERR_FILENO + 1, unsigned(requests) - 1, 0);
  close_range(unsigned(requests) + 1, ~0u, 0);
  std::signal(SIGCHLD, SIG_IGN);  // the box children are reaped by the system
  for (;;) {
    int fd = descriptor_receive(requests);
    if (fd < 0) _exit(0);  // the program has ended
    pid_t child = fork();
    if (child == 0) {
      close(requests);
      dialog_serve(fd);
    }
    if (child < 0) answer_write(fd, 0, "the dialog process could not start a box");
    close(fd);
  }
}

// Runs while static objects are initialised, before main() starts any thread.
bool dialog_process_start() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    dialog_process_run(ends[1]);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return false;
  }
  DialogProcess = child;
  DialogRequests = ends[0];
  return true;
}

const bool DialogProcessStarted = dialog_process_start();

}  // namespace

void dialog_process_end() {
  std::lock_guard<std::mutex> guard(HandOverLock);
  if (DialogProcess <= 0) return;
  close(DialogRequests);  // the dialog process ends when it sees its end of the socket close
  for (int waited = 0; waited < 200; ++waited) {
    if (waitpid(DialogProcess, nullptr, WNOHANG) != 0) break;
    usleep(1000);
  }
  DialogProcess = -1;
  DialogRequests = -1;
}

int32_t dialog_process_show(const char* text, const char* caption, uint32_t type,
                            std::string* failure) {
  if (!DialogProcessStarted) {
    *failure = "the dialog process did not start";
    return 0;
  }
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    *failure = "no socket for the box";
    return 0;
  }
  bool handed_over;
  {
    std::lock_guard<std::mutex> guard(HandOverLock);
    handed_over = descriptor_send(DialogRequests, ends[1]);
  }
  close(ends[1]);
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) display = "";
  DialogRequest request{type, uint32_t(std::strlen(display)), uint32_t(std::strlen(caption)),
                        uint32_t(std::strlen(text))};
  int32_t answer = 0;
  // A dismissal stops the wait; closing the socket then takes the box off the screen.
  if (!handed_over || !write_all(ends[0], &request, sizeof request) ||
      !write_all(ends[0], display, request.display_length) ||
      !write_all(ends[0], caption, request.caption_length) ||
      !write_all(ends[0], text, request.text_length) || !message_box_wait_readable(ends[0]) ||
      !read_all(ends[0], &answer, sizeof answer)) {
    answer = 0;
    *failure = handed_over ? "the box ended without an answer" : "the dialog process took no request";
  } else if (answer == 0) {
    uint32_t length = 0;
    *failure = "the box was not shown";
    if (read_all(ends[0], &length, sizeof length) && length <= 4096)
      read_text(ends[0], length, failure);
  }
  close(ends[0]);
  return answer == IDYES || answer == IDNO || answer == IDOK ? answer : 0;
}
