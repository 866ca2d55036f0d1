// The version a Windows player sees in Explorer (Properties > Details, read from each program's
// VERSIONINFO resource) is the one the programs show in their title and --version.
#include "platform/version_info.h"

#include <gtest/gtest.h>

#include "support/windows_process.h"

namespace sw2 {
namespace {

TEST(VersionInfoWindows, ExplorerShowsTheVersionTheProgramsShow) {
  for (const char* program : {"slotwright2.exe", "slotwright2-cli.exe"})
    EXPECT_EQ(test::FileVersionResource(test::ProgramFolder() + program), ProgramVersion()) << program;
  // A program built without the resource has nothing to show.
  EXPECT_EQ(test::FileVersionResource(test::ProgramFolder() + "sw2_launch_probe.exe"), "");
}

}  // namespace
}  // namespace sw2
