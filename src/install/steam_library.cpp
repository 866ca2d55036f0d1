#include "install/steam_library.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/ascii_case.h"
#include "platform/path_case.h"

namespace sw2 {
namespace {

// One token of the key-value text: a string (quoted or bare), or a brace.
struct Token {
  enum Kind { kString, kOpen, kClose, kEnd } kind;
  std::string text;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  Token Next() {
    SkipBlanksAndComments();
    if (at_ >= text_.size()) return {Token::kEnd, {}};
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      return {Token::kOpen, {}};
    }
    if (c == '}') {
      ++at_;
      return {Token::kClose, {}};
    }
    if (c == '"') return Quoted();
    return Bare();
  }

 private:
  void SkipBlanksAndComments() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at_;
      } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else {
        return;
      }
    }
  }

  Token Quoted() {
    std::string value;
    ++at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\' && at_ < text_.size()) {
        const char escaped = text_[at_++];
        c = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
      }
      value += c;
    }
    // An unterminated string ends the text: what it would have held is unknown.
    if (at_ >= text_.size()) return {Token::kEnd, {}};
    ++at_;
    return {Token::kString, value};
  }

  Token Bare() {
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '"') break;
      ++at_;
    }
    return {Token::kString, std::string(text_.substr(start, at_ - start))};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Steam's own files nest three levels at most; a text nested deeper than this is no record of
// Steam's, and reading stops there as at any other fault.
constexpr int kMaxNesting = 16;

// Calls `use(depth, key, value)` for every "key" "value" pair of the text, in text order, where
// depth is the number of blocks the pair stands in. One pass, keeping only the current depth: a
// hostile text costs time and memory in proportion to its length, however it nests.
template <typename Use>
void ForEachPair(std::string_view text, Use use) {
  int depth = 0;
  Tokenizer tokens(text);
  for (;;) {
    Token key = tokens.Next();
    if (key.kind == Token::kClose) {
      if (depth == 0) return;
      --depth;
      continue;
    }
    if (key.kind != Token::kString) return;
    Token value = tokens.Next();
    if (value.kind == Token::kOpen) {
      if (++depth > kMaxNesting) return;
    } else if (value.kind == Token::kString) {
      use(depth, key.text, value.text);
    } else {
      return;
    }
  }
}

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A library is named by an absolute path of the system Steam runs on: "/home/..." on Linux,
// "D:\\SteamLibrary" (or a network "\\\\server\\share") on Windows.
bool IsAbsoluteLibraryPath(const std::string& path) {
#ifdef _WIN32
  const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool network = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
  return drive || network;
#else
  return !path.empty() && path.front() == '/';
#endif
}

}  // namespace

#ifndef _WIN32
// The file side below is POSIX; windows/steam_library_files.cpp is its Windows side.
std::string RealPathOr(const std::string& path) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string result(real);
    std::free(real);
    return result;
  }
  return path;
}
#endif

std::vector<std::string> LibraryFoldersIn(std::string_view vdfText) {
  std::vector<std::string> folders;
  ForEachPair(vdfText, [&](int depth, const std::string& key, const std::string& value) {
    const bool currentLayout = EqualIgnoringAsciiCase(key, "path") && depth == 2;
    const bool olderLayout = depth == 1 && IsNumber(key);
    if ((currentLayout || olderLayout) && IsAbsoluteLibraryPath(value) && folders.size() < kMaxLibraries)
      folders.push_back(WithoutTrailingSlashes(value));
  });
  return folders;
}

std::optional<AppManifest> ParseAppManifest(std::string_view acfText) {
  AppManifest manifest;
  ForEachPair(acfText, [&](int depth, const std::string& key, const std::string& value) {
    if (depth != 1) return;
    if (EqualIgnoringAsciiCase(key, "appid") && manifest.appId.empty()) manifest.appId = value;
    if (EqualIgnoringAsciiCase(key, "installdir") && manifest.installDir.empty()) manifest.installDir = value;
  });
  const std::string& dir = manifest.installDir;
  if (!IsNumber(manifest.appId) || dir.empty() || dir == "." || dir == ".." || dir.find('/') != std::string::npos)
    return std::nullopt;
  return manifest;
}

#ifndef _WIN32
std::optional<std::string> ReadSmallTextFile(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= maxBytes) {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    text = std::move(bytes);
  }
  ::close(fd);
  return text;
}

std::vector<std::string> SteamLibraries(const std::string& steamRoot, SearchDeadline deadline) {
  std::vector<std::string> libraries{WithoutTrailingSlashes(steamRoot)};
  const std::string vdf = ResolveCaseInsensitive(libraries.front() + "/", "steamapps/libraryfolders.vdf", deadline);
  if (const auto text = ReadSmallTextFile(vdf)) {
    for (const std::string& folder : LibraryFoldersIn(*text)) libraries.push_back(folder);
  }
  // The root is usually listed in its own file too, often through another name for it
  // (~/.steam/steam is a link to ~/.local/share/Steam).
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const std::string& library : libraries) {
    if (!seen.insert(RealPathOr(library)).second) continue;
    unique.push_back(library);
  }
  return unique;
}

std::vector<AppManifest> ReadAppManifests(const std::string& steamappsFolder, std::size_t maxManifests,
                                          SearchDeadline deadline) {
  const auto timeLeft = [deadline] { return std::chrono::steady_clock::now() < deadline; };
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(steamappsFolder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (!timeLeft()) break;
      const std::string_view name = entry->d_name;
      if (name.size() > 16 && EqualIgnoringAsciiCase(name.substr(0, 12), "appmanifest_") &&
          EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".acf"))
        names.emplace_back(name);
      if (names.size() >= maxManifests) break;
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<AppManifest> manifests;
  const std::string folder = steamappsFolder.empty() || steamappsFolder.back() == '/' ? steamappsFolder : steamappsFolder + "/";
  for (const std::string& name : names) {
    if (!timeLeft()) break;
    if (const auto text = ReadSmallTextFile(folder + name, kMaxAppManifestBytes)) {
      if (auto manifest = ParseAppManifest(*text)) manifests.push_back(std::move(*manifest));
    }
  }
  return manifests;
}
#endif

}  // namespace sw2
