// The watch on the savegame's folder on Windows (and under Wine, which serves change
// notifications from the Linux folder): an append and a replacement are noticed, a quiet folder
// is not.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/errors.h"
#include "platform/file_watch.h"
#include "platform/windows/wide_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using namespace std::chrono_literals;

void Append(const std::string& path) {
  std::FILE* file = ::_wfopen(windows::Widen(path).c_str(), L"ab+");  // as the game opens its savegame
  ASSERT_NE(file, nullptr) << path;
  std::fputs("record", file);
  std::fclose(file);
}

TEST(FileWatchWindows, AnAppendAndAReplacementAreNoticedAndAQuietFolderIsNot) {
  struct Case {
    const char* what;
    std::function<void(const std::string& savegame)> change;
    bool noticed;
  };
  const Case cases[] = {
      {"the game appends", [](const std::string& s) { Append(s); }, true},
      {"replaced by a rename",
       [](const std::string& s) {
         Append(s + ".new");
         ::MoveFileExW(windows::Widen(s + ".new").c_str(), windows::Widen(s).c_str(), MOVEFILE_REPLACE_EXISTING);
       },
       true},
      {"nothing happens", [](const std::string&) {}, false},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    const std::string savegame = dir / "savedgames.ars";
    test::WriteFile(savegame, {1, 2, 3});
    FileWatch watch(savegame);
    c.change(savegame);
    EXPECT_EQ(watch.WaitForChange(c.noticed ? 5000ms : 200ms), c.noticed) << c.what;
  }
}

TEST(FileWatchWindows, AMissingFolderCannotBeWatched) {
  test::ScratchDir dir;
  EXPECT_THROW(FileWatch(dir / "missing\\savedgames.ars"), IoError);
}

}  // namespace
}  // namespace sw2
