#pragma once
// Reading the environment through a function, so that code deciding on HOME, the XDG folders
// or PATH can be given a made-up environment in tests.
#include <functional>
#include <optional>
#include <string>

namespace sw2 {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// This process's environment (UTF-8 on every system). On Linux an unset HOME is answered from
// the user's entry in the password database, as shells do, so a session started without HOME
// still has a home.
EnvironmentLookup ProcessEnvironment();

// `value` when it is set and an absolute path, with its trailing '/'s removed ("/" stays);
// otherwise nothing. The freedesktop rules ignore relative paths in the XDG variables. On
// Windows an absolute path starts with a drive and a delimiter ("C:\") or a network name
// ("\\server\share"); trailing delimiters go the same way ("C:\" stays).
std::optional<std::string> AbsolutePathValue(const std::optional<std::string>& value);

}  // namespace sw2
