// The scratch folders and byte files of test_files.h on Windows, through UTF-16 paths.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2::test {

ScratchDir::ScratchDir() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  // When the buffer is too small, the call returns the length it needs and no usable path, hence
  // the upper check.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(temp, length) + L"sw2-test-J\u00fcrgen-" + std::to_wstring(random() % 1000000);
    if (::CreateDirectoryW(folder.c_str(), nullptr)) {
      path_ = Narrow(folder) + "\\";
      return;
    }
    // Only a name already taken is worth another number; after a different error the remaining
    // attempts would be pointless.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot create a scratch folder");
}

ScratchDir::~ScratchDir() {
  // The path goes through UTF-16 because a narrow string would be read in the system's code page,
  // which can garble the "ü" in the folder's name.
  const std::filesystem::path root(Widen(path_));
  std::error_code ec;
  // Make everything removable again, whatever a test did to the attributes.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::filesystem::remove_all(root, ec);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  // Widened for the same reason as in the destructor: `path` is UTF-8, not text in the system's
  // code page.
  std::ofstream out(std::filesystem::path(Widen(path)), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open is reported here too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(Widen(path)), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for a folder as well; a failed query of whatever cause counts as absent.
bool FileExists(const std::string& path) { return ::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace sw2::test
