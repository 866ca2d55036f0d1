/*
 * Works out which folder --game means. MendSwallowedQuote repairs the argument list and records
 * what it did in `note`; GameFolderFrom turns the value into a game folder and appends that note
 * when the path does not exist. It climbs at most twice: C:\Carma2\data\savedgames.ars leads from
 * the file to its data folder, then to C:\Carma2 itself.
 */
#include "cli/game_folder_argument.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"
#include "platform/path_case.h"
#include "platform/path_text.h"
#include "platform/file_stamp.h"

namespace sw2::cli {
namespace {

constexpr std::string_view kGameOption = "--game";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '"') {
      // The word is cleared afterwards because a moved-from string has no guaranteed content.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Only ASCII letters change, so the other bytes of a UTF-8 name stay intact.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

bool IsFolder(const std::string& path) {
  // With an error_code a failed query gives false instead of an exception.
  std::error_code error;
  return std::filesystem::is_directory(PathFromUtf8(path), error);
}

// Roots keep their delimiter: "/" stops at one character and "C:\" at three, because "C:" alone
// means the current folder of that drive.
std::string WithoutTrailingDelimiters(std::string path) {
  while (path.size() > 1 && IsPathDelimiter(path.back()) && !(path.size() == 3 && path[1] == ':')) path.pop_back();
  return path;
}

}  // namespace

std::vector<std::string> MendSwallowedQuote(std::vector<std::string> args, std::string& note) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    std::size_t valueIndex = i;
    bool joined = false;
    if (args[i] == kGameOption && i + 1 < args.size()) {
      valueIndex = i + 1;
      value = args[valueIndex];
    } else if (args[i].rfind(std::string(kGameOption) + "=", 0) == 0) {
      value = args[i].substr(kGameOption.size() + 1);
      joined = true;
    } else {
      continue;
    }
    const std::size_t quote = value.find('"');
    // The first --game that has a value settles the matter, mended or not; later ones are not
    // looked at.
    if (quote == std::string::npos) return args;
    const std::string folder = value.substr(0, quote);
    const std::vector<std::string> rest = Words(value.substr(quote + 1));
    args[valueIndex] = joined ? std::string(kGameOption) + "=" + folder : folder;
    // The recovered words go right behind the folder, in their order and ahead of the later
    // arguments, so `C:\Games\Carma 2" list` becomes the folder and then `list`.
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(valueIndex) + 1, rest.begin(), rest.end());
    note = " The folder was given as \"" + value.substr(0, quote) + "\\\": Windows takes \\\" for a quote inside "
           "the name, so the quote was left out" +
           (rest.empty() ? std::string() : " and the words after it taken as arguments") +
           ". Give the folder without the last \\, or end it with \\\\.";
    return args;
  }
  return args;
}

std::string GameFolderFrom(const std::string& given, const std::string& note) {
  std::string folder = WithoutTrailingDelimiters(given);
  if (!IsFolder(folder)) {
    if (!StampOf(folder).exists) throw Error("The game folder " + given + " does not exist." + note);
    // A file in the game folder (carma2.exe) or in its data folder (the savegame).
    folder = WithoutTrailingDelimiters(FolderOf(folder));
  }
  // The data folder itself: the game folder is the one above it.
  const std::string name = Lower(folder.substr(FolderOf(folder).size()));
  const std::string withSlash = WithTrailingDelimiter(folder);
  // A game folder that is itself called data is kept when it has data/savedgames.ars below it;
  // climbing also needs the savegame directly inside.
  if (name == "data" && !StampOf(ResolveCaseInsensitive(withSlash, "data/savedgames.ars")).exists &&
      StampOf(ResolveCaseInsensitive(withSlash, "savedgames.ars")).exists) {
    folder = WithoutTrailingDelimiters(FolderOf(folder));
  }
  return folder;
}

}  // namespace sw2::cli
