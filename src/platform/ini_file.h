#pragma once
// The editor's settings file (config.ini): sections of `key=value` lines.
//
// Names of sections and keys match regardless of ASCII letter case. Values are paths, so a
// backslash is an ordinary character, never an escape. CR LF, LF and a lone CR each end a
// line, for reading and writing alike; lines starting with ';' or '#' are comments.
#include <string>

namespace sw2 {

// The value of `key` in `section` of the file at `path`, without the blanks around it and
// without one pair of enclosing double quotes (`Path = "C:\Games\" ` gives `C:\Games\`).
// The first matching key wins. A missing file, section or key gives `defaultValue`; a file
// that exists but cannot be read raises an IoError. Only a regular file of at most 64 KB is
// read (through a symbolic link too): anything else under the name (a FIFO, a link to
// /dev/zero or /dev/urandom, a huge file) raises at once ("Not a regular file: <path>", "<path>
// is too large for a settings file ..."), never waits for it or reads it whole. The value is UTF-8; on Windows a value
// that is not (a file saved in the ANSI code page) is read in the ANSI code page.
std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& defaultValue);

// Sets `key` in `section` to `value`, written as given (`Path=/home/me/games/carma2/`).
// The first existing line of the key is replaced where it stands; a missing key is added
// after the last setting of the section's first occurrence; a missing section is added at
// the end; a missing file is created. Every other byte of the file is kept as it was. An added
// line ends the way the line before it does; after a last line without a break, the way the
// file's first line does (LF in a new file).
// A value that reading would otherwise alter (blanks at either end, enclosing quotes) is
// written inside double quotes, so that ReadIniValue gives back exactly `value`.
//
// The file is replaced whole (platform/atomic_file.h), so a failure never leaves a
// half-written file behind; a symbolic link to the file stays a link, and the file it points to
// gets the new content, keeping its permissions, owner and group. Failures raise an IoError that names the cause
// ("Invalid file name - <path>" for a missing folder, "File access denied" for a read-only
// file or folder, "Disk full"). A value holding a line break cannot be stored and raises an
// Error before anything is touched; a section or key that could not be read back (empty,
// holding a line break, ']' or '=') raises std::invalid_argument.
void WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace sw2
