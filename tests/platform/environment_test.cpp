#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_files.h"

namespace sw2 {
namespace {

// A session started without HOME (a service, `env -i`) must still find the player's
// folders, and a HOME that is set always wins over the password database.
TEST(Environment, HomeComesFromThePasswordDatabaseOnlyWhenUnset) {
  const struct passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string databaseHome = entry->pw_dir;
  const auto homeWith = [](const char* home) {
    return test::RunInChild(
        [home] {
          if (home == nullptr) {
            ::unsetenv("HOME");
          } else {
            ::setenv("HOME", home, 1);
          }
        },
        [] { return ProcessEnvironment()("HOME").value_or("<unset>"); });
  };
  EXPECT_EQ(homeWith(nullptr), databaseHome);
  EXPECT_EQ(homeWith("/srv/players/me"), "/srv/players/me");
  EXPECT_EQ(test::RunInChild([] { ::unsetenv("WINEPREFIX"); },
                             [] { return ProcessEnvironment()("WINEPREFIX").value_or("<unset>"); }),
            "<unset>");
}

}  // namespace
}  // namespace sw2
