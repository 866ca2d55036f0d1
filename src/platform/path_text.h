#pragma once
// Paths are UTF-8 text throughout the program. These are the only ways to turn that text into
// a std::filesystem::path and back: on Windows the library's own conversions of a std::string
// take each byte for a character of its own (C:\Spiele\JÃ¼rgen), while the char8_t forms
// convert as UTF-8 there and change nothing on Linux.
#include <filesystem>
#include <string>

namespace sw2 {

std::filesystem::path PathFromUtf8(const std::string& path);
std::string Utf8FromPath(const std::filesystem::path& path);

// Whether `c` separates folders: '/' everywhere, '\' too on Windows.
bool IsPathDelimiter(char c);

// `folder` ending in a delimiter: unchanged when it already ends in one, else with the system's
// own added ('/' on Linux, '\' on Windows). An empty folder becomes a lone delimiter, the
// root, as a game folder setting does.
std::string WithTrailingDelimiter(std::string folder);

// The folder part of `path` up to and including its last delimiter; empty for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace sw2
