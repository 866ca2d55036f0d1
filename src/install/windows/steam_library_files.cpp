// The Windows side of reading Steam's records: the files themselves, read through the wide
// Win32 calls so that any library path works. The text of the records is read by the parser
// in steam_library.cpp, the same on every system.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "install/steam_library.h"
#include "platform/path_case.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

std::string WithoutTrailingDelimiters(std::string path) {
  // "C:\" keeps its delimiter: without it, it would name the current folder of drive C.
  while (path.size() > 3 && IsDelimiter(path.back())) path.pop_back();
  return path;
}

std::string WithDelimiter(const std::string& folder) {
  return folder.empty() || IsDelimiter(folder.back()) ? folder : folder + "\\";
}

// Two spellings of one path: Windows compares names regardless of letter case.
bool SamePath(const std::string& a, const std::string& b) {
  const std::wstring wideA = windows::Widen(a);
  const std::wstring wideB = windows::Widen(b);
  return ::CompareStringOrdinal(wideA.c_str(), -1, wideB.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool StartsWithIgnoringCase(const std::wstring& text, const wchar_t* prefix) {
  const int length = static_cast<int>(std::wcslen(prefix));
  return static_cast<int>(text.size()) >= length &&
         ::CompareStringOrdinal(text.c_str(), length, prefix, length, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::string RealPathOr(const std::string& path) {
  // A folder is opened too (backup semantics), and sharing everything disturbs nobody.
  const HANDLE handle = ::CreateFileW(windows::Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring real(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
  if (length >= real.size()) {
    real.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= real.size()) return path;
  real.resize(length);
  // The answer is in the long form: \\?\C:\... or \\?\UNC\server\share\...
  if (StartsWithIgnoringCase(real, L"\\\\?\\UNC\\")) {
    real = L"\\\\" + real.substr(8);
  } else if (StartsWithIgnoringCase(real, L"\\\\?\\")) {
    real = real.substr(4);
  }
  return windows::Narrow(real);
}

std::optional<std::string> ReadSmallTextFile(const std::string& path, std::size_t maxBytes) {
  const HANDLE file = ::CreateFileW(windows::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> text;
  LARGE_INTEGER size{};
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
      static_cast<unsigned long long>(size.QuadPart) <= maxBytes) {
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      DWORD read = 0;
      if (!::ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &read, nullptr) || read == 0) break;
      got += read;
    }
    bytes.resize(got);
    text = std::move(bytes);
  }
  ::CloseHandle(file);
  return text;
}

std::vector<std::string> SteamLibraries(const std::string& steamRoot, SearchDeadline deadline) {
  std::vector<std::string> libraries{WithoutTrailingDelimiters(steamRoot)};
  const std::string vdf = ResolveCaseInsensitive(WithDelimiter(libraries.front()), "steamapps/libraryfolders.vdf");
  if (const auto text = ReadSmallTextFile(vdf)) {
    for (const std::string& folder : LibraryFoldersIn(*text)) libraries.push_back(WithoutTrailingDelimiters(folder));
  }
  // The root is listed in its own file too, often spelt otherwise (c:/program files (x86)/steam
  // in the registry, C:\\Program Files (x86)\\Steam in the file).
  // Compared upper-cased, as Windows compares names, in a set: a file listing many libraries
  // costs n log n, not n squared.
  std::vector<std::string> unique;
  std::set<std::wstring> seen;
  for (const std::string& library : libraries) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::wstring real = windows::Widen(RealPathOr(library));
    ::CharUpperBuffW(real.data(), static_cast<DWORD>(real.size()));
    if (!seen.insert(std::move(real)).second) continue;
    unique.push_back(library);
  }
  return unique;
}

std::vector<AppManifest> ReadAppManifests(const std::string& steamappsFolder, std::size_t maxManifests,
                                          SearchDeadline deadline) {
  const std::string folder = WithDelimiter(steamappsFolder);
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW(windows::Widen(folder + "appmanifest_*.acf").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      // The pattern also matches the short 8.3 names, so the long name is checked again.
      const std::string name = windows::Narrow(found.cFileName);
      if (name.size() > 16 && SamePath(name.substr(0, 12), "appmanifest_") && SamePath(name.substr(name.size() - 4), ".acf"))
        names.push_back(name);
    } while (names.size() < maxManifests && std::chrono::steady_clock::now() <= deadline &&
             ::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  std::sort(names.begin(), names.end());
  std::vector<AppManifest> manifests;
  for (const std::string& name : names) {
    if (std::chrono::steady_clock::now() > deadline) break;
    if (const auto text = ReadSmallTextFile(folder + name, kMaxAppManifestBytes)) {
      if (auto manifest = ParseAppManifest(*text)) manifests.push_back(std::move(*manifest));
    }
  }
  return manifests;
}

}  // namespace sw2
