#pragma once
// File names are the system's bytes, and the libraries below the window keep them so. Where a
// path has to travel as a QString (a dialog's answer, a path shown in a dialog's settings, an
// entry point taking a QString), these two carry the bytes through unchanged.
//
// Qt's own QFile::encodeName/decodeName cannot: they take every byte that is not UTF-8 for
// U+FFFD, so a folder named in Latin-1 ("caf" E9) would come back as another name. Here a
// byte that is not part of well-formed UTF-8 (a stray byte, an overlong form, an encoded
// surrogate or a code point above U+10FFFF) becomes the lone surrogate U+DC80 + (byte - 0x80)
// and turns back into that byte; everything else is plain UTF-8 both ways, as Qt has it.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <string>

namespace sw2 {

// The QString that stands for the path `bytes`; PathBytes gives the bytes back exactly.
QString PathText(const std::string& bytes);

// The system's bytes of `path`: UTF-8, with U+DC80..U+DCFF turned back into single bytes.
// A lone surrogate outside that range has no bytes of its own and becomes U+FFFD.
std::string PathBytes(const QString& path);

// A path for people to read (a status text, a message): stray bytes show as U+FFFD.
QString PathForDisplay(const std::string& bytes);

// The local path of a file: URL as the system's bytes, taken from its percent-encoded form, so
// a name a desktop's own file dialog returns as "caf%E9" keeps its byte E9.
std::string LocalPathOfUrl(const QUrl& url);

}  // namespace sw2
