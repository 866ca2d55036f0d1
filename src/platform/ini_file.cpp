#include "platform/ini_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/settings_text.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/file_stamp.h"
#include "platform/regular_file.h"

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

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

enum class LineKind { kBlank, kComment, kSection, kSetting, kOther };

// One line of the file as positions into its bytes, so that a writer can splice new text
// in without disturbing anything around it.
struct Line {
  std::size_t begin = 0;       // first byte of the line
  std::size_t contentEnd = 0;  // where the line break (CR LF, LF or CR) starts, or the end of the file
  std::size_t next = 0;        // first byte of the following line
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // setting's text after '=', untrimmed
};

// The length of the line break at `pos`: 2 for CR LF, 1 for LF or a lone CR, 0 at the end.
std::size_t LineEndLength(const std::string& content, std::size_t pos) {
  if (pos >= content.size()) return 0;
  if (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n') return 2;
  return 1;
}

std::string EndingOf(const std::string& content, const Line& line) {
  return content.substr(line.contentEnd, line.next - line.contentEnd);
}

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  // An editor on another system may have put a UTF-8 byte order mark before the first line.
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < content.size()) {
    Line line;
    line.begin = pos;
    // CR LF, LF and a lone CR each end a line: files come from editors of every system.
    const std::size_t end = content.find_first_of("\r\n", pos);
    line.contentEnd = end == std::string::npos ? content.size() : end;
    line.next = LineEndLength(content, line.contentEnd) + line.contentEnd;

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

// A settings file holds a line or two; one larger than this is no settings file of ours.
constexpr std::int64_t kMostSettingsBytes = 64 * 1024;

// The file's content, or nothing when it does not exist. Only a regular file is read (a link to
// one is followed), and only up to kMostSettingsBytes: a FIFO, a device such as /dev/zero or a
// huge file under the name raises an error at once instead of holding the program up or filling
// its memory. With `forWriting` a file that may not be changed is refused here already, before
// a replacement is prepared.
std::optional<std::string> ReadContent(const std::string& path, bool forWriting) {
  if (!StampOf(path).exists) return std::nullopt;
  RegularFileContent content;
  try {
    content = ReadRegularFile(path, kMostSettingsBytes, LinkAtName::kFollow);
  } catch (const IoError& e) {
    if (std::string(e.what()) == "Not a regular file") throw IoError(e.code(), "Not a regular file: " + path);
    throw;
  }
  if (content.tooLarge)
    throw Error(path + " is too large for a settings file (more than " + std::to_string(kMostSettingsBytes) +
                " bytes); it was not read.");
  if (forWriting) FileHandle::OpenExisting(path).Close();  // refuses a file that may not be changed
  return std::string(content.bytes.begin(), content.bytes.end());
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
      // A file saved in the ANSI code page (older Notepad) holds no UTF-8.
      return Utf8FromSettingsText(std::string(value));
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

  const std::optional<std::string> old = ReadContent(path, true);
  std::string content = old.value_or(std::string());

  const bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
  const std::string setting = key + "=" + (needsQuotes ? "\"" + value + "\"" : value);
  const std::size_t firstEnd = content.find_first_of("\r\n");
  const std::string lineEnd =
      firstEnd == std::string::npos ? "\n" : content.substr(firstEnd, LineEndLength(content, firstEnd));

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
    const std::string before = EndingOf(content, line);
    // Taking the ending of the line before also keeps a lone CR from meeting an LF that follows
    // and turning into one CR LF, which would swallow an empty line.
    const std::string end = before.empty() ? lineEnd : before;
    content.insert(line.next, (before.empty() ? end : "") + setting + end);
  } else {
    const std::string before = lines.empty() ? std::string() : EndingOf(content, lines.back());
    const std::string end = before.empty() ? lineEnd : before;
    if (!lines.empty() && before.empty()) content += end;  // a lone byte order mark needs none
    content += "[" + section + "]" + end + setting + end;
  }
  // A link to the settings file stays a link: the file it points to gets the new content.
  ReplaceFileWhole(path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
                   LinkPolicy::kFollowLink);
}

}  // namespace sw2
