#pragma once
// A write beyond the process's file size limit (ulimit -f) raises SIGXFSZ, whose default action
// ends the process on the spot: a slot append would stay half written and no error would be
// shown. With the signal ignored the write fails with EFBIG instead, and the usual error
// handling keeps the file whole and tells the user.
namespace sw2 {

// Ignores SIGXFSZ for the whole process. Call first thing in main(), before any file is written.
void IgnoreFileSizeSignal();

}  // namespace sw2
