#pragma once
// For tests only: the paths of ReplaceFileWhole that a given machine does not take on its own.
namespace sw2::testing {

enum class TemporaryFiles {
  kAsAvailable,         // unnamed (O_TMPFILE) where the file system has them, else named
  kNamedOnly,           // as on a file system without unnamed files
  kUnnamedNotLinkable,  // as where an unnamed file cannot be given a name (no /proc, old kernel)
};

// Applies to every replacement this process starts from now on.
void SetTemporaryFiles(TemporaryFiles mode);

}  // namespace sw2::testing
