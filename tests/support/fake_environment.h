#pragma once
// A made-up environment for code that reads HOME, the XDG variables or PATH through an
// EnvironmentLookup.
#include <map>
#include <string>

#include "platform/environment.h"

namespace sw2::test {

inline EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace sw2::test
