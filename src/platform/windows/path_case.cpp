#include "platform/path_case.h"

#include <algorithm>

namespace sw2 {

// Windows file systems already find names regardless of letter case, so there is nothing to
// look up; the path is only written with Windows' own delimiter.
std::string ResolveCaseInsensitive(const std::string& folder, const std::string& relative, SearchDeadline) {
  std::string joined = relative;
  std::replace(joined.begin(), joined.end(), '/', '\\');
  return folder + joined;
}

}  // namespace sw2
