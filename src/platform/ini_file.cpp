#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/file_handle.h"

namespace sw2 {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

enum class LineKind { kBlank, kComment, kSection, kSetting, kOther };

// One line of the file as positions into its bytes, so that a writer can splice new text
// in without disturbing anything around it.
struct Line {
  std::size_t begin = 0;       // first byte of the line
  std::size_t contentEnd = 0;  // where the line break (CR LF or LF) starts, or the end of the file
  std::size_t next = 0;        // first byte of the following line
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // setting's text after '=', untrimmed
};

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  // An editor on another system may have put a UTF-8 byte order mark before the first line.
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < content.size()) {
    Line line;
    line.begin = pos;
    const std::size_t lf = content.find('\n', pos);
    line.next = lf == std::string::npos ? content.size() : lf + 1;
    line.contentEnd = lf == std::string::npos ? content.size() : lf;
    if (line.contentEnd > line.begin && content[line.contentEnd - 1] == '\r') --line.contentEnd;

    const std::string_view text = Trim(std::string_view(content).substr(line.begin, line.contentEnd - line.begin));
    if (text.empty()) {
      line.kind = LineKind::kBlank;
    } else if (text.front() == ';' || text.front() == '#') {
      line.kind = LineKind::kComment;
    } else if (text.front() == '[' && text.find(']') != std::string_view::npos) {
      line.kind = LineKind::kSection;
      line.name = Trim(text.substr(1, text.find(']') - 1));
    } else if (text.find('=') != std::string_view::npos) {
      line.kind = LineKind::kSetting;
      const std::size_t equals = text.find('=');
      line.name = Trim(text.substr(0, equals));
      line.value = text.substr(equals + 1);
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

std::string ReadAll(int fd, const std::string& path) {
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      content.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return content;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw MakeIoError(error, path);
    }
  }
}

// The file's content, or nothing when it does not exist. With `forWriting` a file that
// may not be changed is refused here already, before a replacement is prepared.
std::optional<std::string> ReadContent(const std::string& path, bool forWriting) {
  int fd;
  do {
    fd = ::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT || (errno == ENOTDIR && !forWriting)) return std::nullopt;
    throw MakeIoError(errno, path);
  }
  std::string content = ReadAll(fd, path);
  ::close(fd);
  return content;
}

// Writes all of `content`; gives 0 or the errno of the failure.
int WriteAll(int fd, const std::string& content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // nothing stored for a non-empty write: the device is full
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Fills the new file, closes it and puts it in place of `target`; gives 0 or the errno of
// the failure. `fd` becomes -1 once it is closed.
int FillAndRename(int& fd, const std::string& temporary, const std::string& target, const std::string& content,
                  const struct stat* oldInfo) {
  // The replacement keeps the old file's permissions (a new one gets the usual ones).
  if (oldInfo != nullptr && ::fchmod(fd, oldInfo->st_mode & 07777) != 0) return errno;
  if (const int error = WriteAll(fd, content)) return error;
  if (::fsync(fd) != 0) return errno;
  const int closing = fd;
  fd = -1;  // closed from here on, whatever close() reports
  if (::close(closing) != 0 && errno != EINTR) return errno;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
  return 0;
}

// Replaces the file at `target` by one holding `content`. `path` is the caller's name for
// it, used in error texts. Until the final rename the old file is untouched, so any failure
// leaves it as it was.
void ReplaceFile(const std::string& path, const std::string& target, const std::string& content,
                 const struct stat* oldInfo) {
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) throw MakeIoError(errno, path);
    if (fd < 0 && attempt > 100) throw MakeIoError(EEXIST, path);
  }
  if (const int error = FillAndRename(fd, temporary, target, content, oldInfo)) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw MakeIoError(error, path);
  }
  // Make the rename itself durable; the new content is complete either way.
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& defaultValue) {
  const std::optional<std::string> content = ReadContent(path, false);
  if (!content) return defaultValue;
  bool inSection = false;
  for (const Line& line : SplitLines(*content)) {
    if (line.kind == LineKind::kSection) {
      inSection = EqualIgnoringAsciiCase(line.name, section);
    } else if (inSection && line.kind == LineKind::kSetting && EqualIgnoringAsciiCase(line.name, key)) {
      std::string_view value = Trim(line.value);
      if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
      return std::string(value);
    }
  }
  return defaultValue;
}

void WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  if (section.empty() || HasLineBreak(section) || Trim(section) != section || section.find(']') != std::string::npos)
    throw std::invalid_argument("WriteIniValue: unusable section name \"" + section + "\"");
  if (key.empty() || HasLineBreak(key) || key.find('=') != std::string::npos || Trim(key) != key ||
      key.front() == ';' || key.front() == '#' || key.front() == '[')
    throw std::invalid_argument("WriteIniValue: unusable key \"" + key + "\"");
  if (HasLineBreak(value)) throw Error("A line break cannot be stored in " + path);

  // Replacing a symbolic link by a file would cut the link; write where it points instead.
  std::string target = path;
  struct stat linkInfo {};
  if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
  }

  const std::optional<std::string> old = ReadContent(target, true);
  struct stat oldInfo {};
  const bool existed = old && ::stat(target.c_str(), &oldInfo) == 0;
  std::string content = old.value_or(std::string());

  const bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
  const std::string setting = key + "=" + (needsQuotes ? "\"" + value + "\"" : value);
  const std::size_t firstLf = content.find('\n');
  const std::string lineEnd =
      (firstLf != std::string::npos && firstLf > 0 && content[firstLf - 1] == '\r') ? "\r\n" : "\n";

  const std::vector<Line> lines = SplitLines(content);
  std::optional<std::size_t> replace;
  // Where a missing key goes: after the last setting of the section's first occurrence (or
  // its header), so that blank lines and comments after it stay with whatever follows.
  std::optional<std::size_t> insertAfter;
  bool inSection = false;
  bool inFirstOccurrence = false;
  for (std::size_t i = 0; i < lines.size() && !replace; ++i) {
    const Line& line = lines[i];
    if (line.kind == LineKind::kSection) {
      inSection = EqualIgnoringAsciiCase(line.name, section);
      inFirstOccurrence = inSection && !insertAfter;
      if (inFirstOccurrence) insertAfter = i;
    } else if (inSection && line.kind == LineKind::kSetting && EqualIgnoringAsciiCase(line.name, key)) {
      replace = i;
    } else if (inFirstOccurrence && (line.kind == LineKind::kSetting || line.kind == LineKind::kOther)) {
      insertAfter = i;
    }
  }

  if (replace) {
    const Line& line = lines[*replace];
    content.replace(line.begin, line.contentEnd - line.begin, setting);
  } else if (insertAfter) {
    const Line& line = lines[*insertAfter];
    const bool hasBreak = line.next > line.contentEnd;
    content.insert(line.next, (hasBreak ? "" : lineEnd) + setting + lineEnd);
  } else {
    if (!content.empty() && content.back() != '\n') content += lineEnd;
    content += "[" + section + "]" + lineEnd + setting + lineEnd;
  }
  ReplaceFile(path, target, content, existed ? &oldInfo : nullptr);
}

}  // namespace sw2
