/*
 * Reports changes to one folder entry through a non-blocking inotify descriptor. The constructor
 * opens it and registers the folder; TakeNotifications drains it and compares each event's name
 * with the wanted one. WaitForChange polls and drains in turn, and goes on while only other
 * entries changed.
 */
#include "platform/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/path_text.h"

namespace sw2 {
namespace {

// Everything that changes what the file's name leads to or what it holds.
constexpr std::uint32_t kWatchedEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                         IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

FileWatch::FileWatch(const std::string& path) {
  folder_ = FolderOf(path);
  name_ = path.substr(folder_.size());
  // Set after the name is cut: with an empty folder the name is the whole path, and cutting by
  // "./" would lose two characters.
  if (folder_.empty()) folder_ = "./";
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) throw IoError(errno, "Unable to watch " + folder_ + ": " + std::strerror(errno));
  if (::inotify_add_watch(fd, folder_.c_str(), kWatchedEvents) < 0) {
    // close() may overwrite errno, and the destructor does not run for a constructor that throws.
    const int error = errno;
    ::close(fd);
    throw IoError(error, "Unable to watch " + folder_ + ": " + std::strerror(error));
  }
  handle_ = fd;
}

FileWatch::~FileWatch() {
  if (handle_ >= 0) ::close(Descriptor(handle_));
}

std::intptr_t FileWatch::WaitHandle() const { return handle_; }

bool FileWatch::TakeNotifications() {
  bool concernsFile = false;
  alignas(inotify_event) char buffer[16 * 1024];
  // Reads on after a match, since anything left queued would keep the descriptor readable.
  for (;;) {
    const ssize_t n = ::read(Descriptor(handle_), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN: every notification is taken
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Without a name the event is about the folder itself (moved, removed) or the queue
      // overflowed: the file may have changed with it.
      if (event->len == 0 || (event->mask & IN_Q_OVERFLOW) != 0 ||
          EqualIgnoringAsciiCase(event->name, name_))
        concernsFile = true;
      // len includes the name's zero padding: SAVEDGAMES.ARS takes 16 bytes after the 16-byte
      // header, so the next event starts 32 further on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return concernsFile;
}

bool FileWatch::WaitForChange(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The cast rounds toward zero, so a deadline passed by 0.4 ms gives 0 and a zero timeout still
    // polls.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    pollfd waiting{Descriptor(handle_), POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0 && TakeNotifications()) return true;
  }
}

}  // namespace sw2
