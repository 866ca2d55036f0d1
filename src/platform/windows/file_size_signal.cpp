#include "platform/file_size_signal.h"

namespace sw2 {

// Windows has no file size limit that ends a process: a write it cannot take fails with an
// error code, which the file code reports. There is nothing to switch off.
void IgnoreFileSizeSignal() {}

}  // namespace sw2
