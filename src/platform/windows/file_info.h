#pragma once
// Shared by the Windows file code: what an open handle tells about its file.
#include "platform/file_stamp.h"

namespace sw2::windows {

// The stamp of the file open under `handle` (a HANDLE); false when the system cannot tell.
bool StampFromHandle(void* handle, FileStamp& stamp);

}  // namespace sw2::windows
