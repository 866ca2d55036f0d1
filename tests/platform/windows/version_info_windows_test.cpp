// The version record of a Windows executable, its VERSIONINFO resource, read back the way the
// title and --version read it.
#include "platform/version_info.h"

#include <gtest/gtest.h>

#include "platform/executable_path.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using test::Bytes;

TEST(VersionInfoWindows, ReadsTheFileVersionThatTheExecutableCarries) {
  // This test program carries 1.10.0.255 (tests/windows_tests.cmake).
  EXPECT_EQ(GetFileVersionString(ExecutablePath()), "1.10.0.255");
  test::ScratchDir dir;
  test::WriteFile(dir / "Kopie für Jürgen.exe", test::ReadFile(ExecutablePath()));
  EXPECT_EQ(GetFileVersionString(dir / "Kopie für Jürgen.exe"), "1.10.0.255");
  // The command line program carries the project's version.
  EXPECT_EQ(GetFileVersionString(test::ProgramFolder() + "slotwright2-cli.exe"), SW2_PROJECT_VERSION);
}

TEST(VersionInfoWindows, FilesWithoutARecordGiveNothing) {
  test::ScratchDir dir;
  const Bytes self = test::ReadFile(ExecutablePath());
  test::WriteFile(dir / "text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  test::WriteFile(dir / "empty", Bytes{});
  test::WriteFile(dir / "header", Bytes(self.begin(), self.begin() + 64));
  // A real program without a version resource.
  test::WriteFile(dir / "probe.exe", test::ReadFile(test::ProgramFolder() + "sw2_launch_probe.exe"));
  for (const char* name : {"text", "empty", "header", "probe.exe", "missing", ""}) {
    EXPECT_EQ(GetFileVersionString(dir / name), "") << name;
  }
}

}  // namespace
}  // namespace sw2
