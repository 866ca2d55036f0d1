/*
 * Exercises ReadIniValue and WriteIniValue on real files in scratch folders, comparing whole file
 * contents byte for byte instead of parsed settings. Tables of small files pin down how names,
 * quotes, comments and line endings are read and what a write may change. A seeded random test
 * then mixes the same ingredients and checks the result with its own line splitter and matcher,
 * independent of the code under test. The remaining tests cover permissions, links, special files
 * and failed writes. Those that need lower rights or a process limit run the call in a child
 * process and get its outcome back as a string.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "support/error_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::MessageOf;
using test::ScratchDir;

void WriteText(const std::string& path, const std::string& text) {
  test::WriteFile(path, test::Bytes(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
  const test::Bytes bytes = test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Sorted because directory_iterator promises no order, and the callers compare the whole list. A
// temporary file left beside config.ini shows up here as a second name.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// One file and one lookup in it. An `expected` of "default" means the lookup must miss, as that is
// the fallback the test passes in.
struct ReadCase {
  const char* what;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;
};

TEST(IniFileTest, ReadsValuesTheWayTheyAreWritten) {
  // Blanks go first, then one pair of double quotes: `Path = "C:\Games\" ` loses its outer blanks,
  // then its quotes, and gives `C:\Games\`. The backslash before the closing quote does not escape
  // it. With `""a""` one pair goes and `"a"` is left.
  const std::vector<ReadCase> cases = {
      {"letter case of section and key", "[Game]\nPath=/x/\n", "GAME", "path", "/x/"},
      {"blanks around names", "[ Game ]\n  Path\t= /x/\n", "game", "PATH", "/x/"},
      {"blanks and one pair of quotes", "[Game]\nPath = \"C:\\Games\\\" \n", "Game", "Path", "C:\\Games\\"},
      {"only one pair of quotes", "[Game]\nPath=\"\"a\"\"\n", "Game", "Path", "\"a\""},
      {"single quotes stay", "[Game]\nPath='a'\n", "Game", "Path", "'a'"},
      {"a lone quote stays", "[Game]\nPath=\"a\n", "Game", "Path", "\"a"},
      {"backslashes are no escapes", "[Game]\nPath=C:\\new\\t\\\\\n", "Game", "Path", "C:\\new\\t\\\\"},
      {"CR LF lines", "[Game]\r\nPath=C:\\x\\\r\nSpeed=3\r\n", "Game", "Path", "C:\\x\\"},
      {"last line without a break", "[Game]\nPath=/x/", "Game", "Path", "/x/"},
      {"byte order mark", "\xEF\xBB\xBF[Game]\nPath=/x/\n", "Game", "Path", "/x/"},
      {"'=' inside the value", "[Game]\nPath=a=b\n", "Game", "Path", "a=b"},
      {"empty value is a value", "[Game]\nPath=\nPath=/x/\n", "Game", "Path", ""},
      {"first of two wins", "[Game]\nPath=/a/\nPATH=/b/\n", "Game", "Path", "/a/"},
      {"key of another section", "[Other]\nPath=/a/\n[Game]\nSpeed=1\n", "Game", "Path", "default"},
      {"key before any section", "Path=/a/\n[Game]\n", "Game", "Path", "default"},
      {"commented out", "[Game]\n;Path=/a/\n# Path=/b/\n", "Game", "Path", "default"},
      {"section name is not a prefix", "[Games]\nPath=/a/\n", "Game", "Path", "default"},
      {"key name is not a prefix", "[Game]\nPaths=/a/\n", "Game", "Path", "default"},
      {"section continues after another", "[Game]\nA=1\n[Other]\nPath=/a/\n[game]\nPath=/b/\n", "Game", "Path", "/b/"},
  };
  ScratchDir dir;
  for (const ReadCase& c : cases) {
    WriteText(dir / "config.ini", c.content);
    // The fallback differs from an empty string on purpose: in the "empty value" case the first
    // `Path=` must win with "", neither falling back nor going on to the second line.
    EXPECT_EQ(ReadIniValue(dir / "config.ini", c.section, c.key, "default"), c.expected) << c.what;
  }
}

TEST(IniFileTest, MissingFileGivesTheDefaultButAnUnreadableOneFails) {
  ScratchDir dir;
  // A missing file and a missing folder both count as "no setting yet", so neither may throw.
  EXPECT_EQ(ReadIniValue(dir / "config.ini", "Game", "Path", "default"), "default");
  EXPECT_EQ(ReadIniValue(dir / "nofolder/config.ini", "Game", "Path", "default"), "default");

  WriteText(dir / "config.ini", "[Game]\nPath=/x/\n");
  // Mode 0200 leaves the file present but unreadable even for its owner. The read has to run
  // unprivileged, since root ignores permission bits and would simply get the value.
  ASSERT_EQ(::chmod((dir / "config.ini").c_str(), 0200), 0);
  const std::string result =
      test::RunUnprivileged([&] { return ReadIniValue(dir / "config.ini", "Game", "Path", "default"); });
  EXPECT_EQ(result, "exception: File access denied");
}

// Whatever stands under the name, reading costs no more than a look: a FIFO (which would
// wait for a writer for ever) or an endless device (which would fill the memory) is refused
// at once, and so is a file far larger than a settings file. A link to a real settings file is
// read through.
TEST(IniFileTest, OnlyARegularSettingsFileOfAFewKilobytesIsRead) {
  ScratchDir dir;
  const std::string config = dir / "config.ini";
  struct Case {
    const char* what;
    // Puts one kind of object under the config name. An ASSERT_ that fails in here leaves only
    // this lambda, not the test, so the loop still goes on to compare the result.
    std::function<void()> plant;
    std::string expected;
  };
  // The huge file starts with a valid Path line, so a reader that stopped at the first match would
  // return /x/ instead of refusing. It has 19 + 1048576 = 1048595 bytes, far over the limit of
  // 65536.
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(config.c_str(), 0666), 0); }, "exception: Not a regular file: " + config},
      {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", config.c_str()), 0); },
       "exception: Not a regular file: " + config},
      {"a link to /dev/urandom", [&] { ASSERT_EQ(::symlink("/dev/urandom", config.c_str()), 0); },
       "exception: Not a regular file: " + config},
      {"a folder", [&] { ASSERT_EQ(::mkdir(config.c_str(), 0777), 0); }, "exception: Not a regular file: " + config},
      {"a huge file", [&] { WriteText(config, "[General]\nPath=/x/\n" + std::string(1 << 20, ';')); },
       "exception: " + config + " is too large for a settings file (more than 65536 bytes); it was not read."},
      {"a link to a settings file", [&] {
         WriteText(dir / "elsewhere.ini", "[General]\nPath=/games/carma2/\n");
         ASSERT_EQ(::symlink((dir / "elsewhere.ini").c_str(), config.c_str()), 0);
       }, "/games/carma2/"},
  };
  for (const Case& c : cases) {
    // mkfifo, symlink and mkdir fail when the name is taken, so the previous case has to go first.
    // remove_all deletes a link itself and not its target, which leaves the devices alone.
    std::filesystem::remove_all(config);
    c.plant();
    std::string result;
    try {
      result = ReadIniValue(config, "General", "Path", "default");
    } catch (const std::exception& e) {
      // Same "exception: " prefix as the results of the child process helpers, so one expected
      // string can stand for a value or for a failure.
      result = std::string("exception: ") + e.what();
    }
    EXPECT_EQ(result, c.expected) << c.what;
  }
  // Writing refuses them the same way, leaving them as they are.
  std::filesystem::remove_all(config);
  ASSERT_EQ(::mkfifo(config.c_str(), 0666), 0);
  EXPECT_EQ(MessageOf([&] { WriteIniValue(config, "General", "Path", "/y/"); }), "Not a regular file: " + config);
  // symlink_status looks at the name without opening it, so the check cannot block on the FIFO. A
  // write that replaced the name by rename would show up as a regular file.
  EXPECT_EQ(std::filesystem::symlink_status(config).type(), std::filesystem::file_type::fifo);
}

struct WriteCase {
  const char* what;
  std::string before;  // "<none>": no file
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(IniFileTest, WritingChangesOnlyTheSettingAndKeepsEveryOtherByte) {
  // A replaced line is written anew as key=value with the caller's spelling: `  path = "C:\old\" `
  // becomes `Path=/new/`, and just its CR LF survives. The later `Path=second` stays, because
  // reading takes the first match. A new key goes after the section's last setting, ahead of blank
  // lines and comments that lead to the next section.
  const std::vector<WriteCase> cases = {
      {"new file", "<none>", "Game", "Path", "/home/me/games/carma2/", "[Game]\nPath=/home/me/games/carma2/\n"},
      {"first matching line replaced in place, CR LF kept",
       "; settings\r\n[Other]\r\nPath=keep\r\n\r\n[game]\r\nSpeed = 3\r\n  path = \"C:\\old\\\" "
       "\r\nPath=second\r\n[Tail]\r\nx=1",
       "Game", "Path", "/new/",
       "; settings\r\n[Other]\r\nPath=keep\r\n\r\n[game]\r\nSpeed = 3\r\nPath=/new/\r\nPath=second\r\n[Tail]\r\nx=1"},
      {"missing key after the section's last setting", "[Game]\nSpeed=3\n\n; about Other\n[Other]\nx=1\n", "GAME",
       "Path", "/p/", "[Game]\nSpeed=3\nPath=/p/\n\n; about Other\n[Other]\nx=1\n"},
      {"missing key in the first of two occurrences", "[Game]\nA=1\n[Other]\n[Game]\nB=2\n", "Game", "Path", "/p/",
       "[Game]\nA=1\nPath=/p/\n[Other]\n[Game]\nB=2\n"},
      {"key in the second occurrence replaced", "[Game]\nA=1\n[Other]\n[Game]\nPath=/old/\n", "Game", "Path", "/p/",
       "[Game]\nA=1\n[Other]\n[Game]\nPath=/p/\n"},
      {"empty section as the last line", "[Game]", "Game", "Path", "/p/", "[Game]\nPath=/p/\n"},
      {"missing section at the end, CR LF", "[Other]\r\nx=1", "Game", "Path", "/p/",
       "[Other]\r\nx=1\r\n[Game]\r\nPath=/p/\r\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[Game]\nPath=/old/\n", "Game", "Path", "/p/",
       "\xEF\xBB\xBF[Game]\nPath=/p/\n"},
      {"empty file", "", "Game", "Path", "/p/", "[Game]\nPath=/p/\n"},
      {"backslashes as given", "[Game]\nPath=/old/\n", "Game", "Path", "C:\\Games\\", "[Game]\nPath=C:\\Games\\\n"},
      {"quoted when blanks would be lost", "[Game]\n", "Game", "Path", " /p/ ", "[Game]\nPath=\" /p/ \"\n"},
      {"quoted when quotes would be lost", "[Game]\n", "Game", "Path", "\"p\"", "[Game]\nPath=\"\"p\"\"\n"},
  };
  for (const WriteCase& c : cases) {
    // A fresh folder for each case: the "new file" case needs the name to be free, and the listing
    // below must show nothing from an earlier write.
    ScratchDir dir;
    if (c.before != "<none>") WriteText(dir / "config.ini", c.before);
    WriteIniValue(dir / "config.ini", c.section, c.key, c.value);
    EXPECT_EQ(ReadText(dir / "config.ini"), c.after) << c.what;
    // The bytes alone would not show that the quoting rules of writer and reader match; reading
    // back must give the value exactly, outer blanks and quotes included.
    EXPECT_EQ(ReadIniValue(dir / "config.ini", c.section, c.key, "default"), c.value) << c.what;
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"config.ini"}) << c.what << ": left something behind";
  }
}

TEST(IniFileTest, CarriageReturnLineFeedAndALoneCarriageReturnEachEndALine) {
  // An added line copies the ending of the line before it, not the first one found in the file: in
  // `; c\r[General]\n\n[Other]\n` the new Path line follows `[General]\n` and so ends in `\n`. If
  // the line before has no ending, as in `[General]\rLanguage=en`, both it and the new line get
  // the `\r` used earlier.
  const std::vector<WriteCase> cases = {
      {"section ending in a lone CR at the end of the file", "[General]\r", "General", "Path", "/p/",
       "[General]\rPath=/p/\r"},
      {"key replaced among CR lines", "[General]\rPath=/old/\rLanguage=en\r", "General", "Path", "/p/",
       "[General]\rPath=/p/\rLanguage=en\r"},
      {"key added after a last line without a break", "[General]\rLanguage=en", "General", "Path", "/p/",
       "[General]\rLanguage=en\rPath=/p/\r"},
      {"section added after CR lines", "[Other]\rx=1\r", "General", "Path", "/p/", "[Other]\rx=1\r[General]\rPath=/p/\r"},
      {"the added line ends like the line before it", "; c\r[General]\n\n[Other]\n", "General", "Path", "/p/",
       "; c\r[General]\nPath=/p/\n\n[Other]\n"},
      {"a CR after a section does not join the next line", "[Other]\rPath=/a/\r[General]\rPath=/old/\r", "General",
       "Path", "/p/", "[Other]\rPath=/a/\r[General]\rPath=/p/\r"},
      {"mixed endings kept where they are", "[General]\r\nA=1\rB=2\nPath=/old/\r\n", "General", "Path", "/p/",
       "[General]\r\nA=1\rB=2\nPath=/p/\r\n"},
  };
  for (const WriteCase& c : cases) {
    ScratchDir dir;
    WriteText(dir / "config.ini", c.before);
    WriteIniValue(dir / "config.ini", c.section, c.key, c.value);
    EXPECT_EQ(ReadText(dir / "config.ini"), c.after) << c.what;
    EXPECT_EQ(ReadIniValue(dir / "config.ini", c.section, c.key, "default"), c.value) << c.what;
  }
  ScratchDir dir;
  // The two CRs in a row make an empty line, which must not end the section. Path ends at a CR
  // right after a backslash, and Language ends at the end of the file.
  WriteText(dir / "config.ini", "[General]\r\rPath=C:\\x\\\rLanguage=en");
  EXPECT_EQ(ReadIniValue(dir / "config.ini", "General", "Path", "default"), "C:\\x\\");
  EXPECT_EQ(ReadIniValue(dir / "config.ini", "General", "Language", "default"), "en");
}

// ---- randomized round trips ----

struct TextLine {
  std::string text;
  std::string ending;  // "", "\r\n", "\n" or "\r"
  // Compares the ending as well as the text, so a line whose `\r\n` turned into `\n` counts as
  // changed.
  bool operator==(const TextLine&) const = default;
};

// The lines of an INI file's text after its byte order mark, each with its own ending.
std::vector<TextLine> LinesOf(const std::string& content) {
  std::vector<TextLine> lines;
  std::size_t pos = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < content.size()) {
    // Without a further break find_first_of gives npos, which min turns into the end of the text;
    // the last line then gets an empty ending.
    const std::size_t end = std::min(content.find_first_of("\r\n", pos), content.size());
    std::size_t next = end;
    // CR LF has to be tried before a single character, or it would count as two breaks with an
    // empty line between them. `a\r\nb\r` gives {a, CR LF} and {b, CR}, with no empty line after
    // the final break.
    if (end < content.size()) next += content.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({content.substr(pos, end - pos), content.substr(end, next - end)});
    pos = next;
  }
  return lines;
}

// True when `after` is `before` with nothing changed but: one line replaced by `setting` (its
// ending kept) or `setting` added as a line of its own, `header` added once, and a break added
// to the last line.
bool OnlyTheSettingChanged(const std::vector<TextLine>& before, const std::vector<TextLine>& after,
                           const std::string& setting, const std::string& header) {
  // Walks both files at once, with i in `before` and j in `after`, and backtracks: a line equal to
  // `setting` may be an old one or the new one, and only the rest of the file can tell. The flags
  // record which of the permitted changes are spent. They are passed by value, so a failed attempt
  // leaves no trace. Each step moves j forward, which ends the recursion. A std::function is used
  // so that the lambda can call itself.
  std::function<bool(std::size_t, std::size_t, bool, bool, bool)> fits = [&](std::size_t i, std::size_t j, bool set,
                                                                            bool headed, bool ended) {
    // Both files used up is a match only if the setting was placed on the way; an unchanged file
    // fails unless one of its own lines can stand for the replaced one.
    if (i == before.size() && j == after.size()) return set;
    // Lines of `before` remain but `after` has ended: something was lost.
    if (j == after.size()) return false;
    const TextLine& a = after[j];
    if (i < before.size()) {
      const TextLine& b = before[i];
      if (b == a && fits(i + 1, j + 1, set, headed, ended)) return true;
      // A replacement uses up a line on both sides and must keep the ending, whereas the two
      // additions further down advance only j.
      if (!set && a.text == setting && a.ending == b.ending && fits(i + 1, j + 1, true, headed, ended)) return true;
      // The old last line may gain a break, as it must when something is appended. From `x` to
      // `x\n[Game]\nPath=/p/\n` the steps are: break added, header added, setting added, both ends
      // reached.
      if (!ended && i + 1 == before.size() && b.ending.empty() && b.text == a.text && !a.ending.empty() &&
          fits(i + 1, j + 1, set, headed, true))
        return true;
    }
    if (!set && a.text == setting && fits(i, j + 1, true, headed, ended)) return true;
    if (!headed && a.text == header && fits(i, j + 1, set, true, ended)) return true;
    return false;
  };
  return fits(0, 0, false, false, false);
}

TEST(IniFileTest, RandomFilesKeepEveryOtherLineAndReadBackTheWrittenValue) {
  // A fixed seed keeps the sequence the same from run to run, so a failing round can be reproduced
  // with the same standard library.
  std::mt19937 random(8);
  // `from` must not be empty: size() - 1 would wrap around to a huge index.
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; };
  // Three of the five sections and three of the five keys differ only in letter case, so repeated
  // sections and duplicate keys come up often.
  const std::vector<std::string> sections = {"General", "general", "GENERAL", "Other", "Window"};
  const std::vector<std::string> keys = {"Path", "path", "PATH", "Language", "x"};
  const std::vector<std::string> endings = {"\r\n", "\n", "\r"};
  // Mostly characters that mean something to an INI parser, plus a multi-byte one. Line breaks are
  // left out because WriteIniValue refuses them in a value.
  const std::vector<std::string> pieces = {"a", "Z", "/", "\\", " ", "\t", "\"", "'", "=", ";", "#", "[", "]",
                                           "C:", "games", "\xC3\xA9", "carma2"};
  const auto text = [&](int maxPieces) {
    std::string t;
    for (int n = std::uniform_int_distribution<int>(0, maxPieces)(random); n > 0; --n) t += pick(pieces);
    return t;
  };
  const auto blanks = [&] { return chance(30) ? std::string(" ") : std::string(); };

  ScratchDir dir;
  const std::string path = dir / "config.ini";
  for (int round = 0; round < 200; ++round) {
    std::string before = chance(10) ? "\xEF\xBB\xBF" : "";
    const int lineCount = std::uniform_int_distribution<int>(0, 12)(random);
    for (int n = 0; n < lineCount; ++n) {
      // Out of ten: three section headers, four settings, one comment, one blank line and one line
      // starting with x. The last may contain a '=' and so be a setting too, or be a line that is
      // none.
      const int kind = std::uniform_int_distribution<int>(0, 9)(random);
      if (kind < 3) {
        before += blanks() + "[" + blanks() + pick(sections) + blanks() + "]" + blanks();
      } else if (kind < 7) {
        before += blanks() + pick(keys) + blanks() + "=" + text(4);
      } else if (kind == 7) {
        before += (chance(50) ? ";" : "#") + text(4);
      } else if (kind == 8) {
        before += blanks();
      } else {
        before += "x" + text(3);
      }
      // The last line goes without a break in about three of ten files. A CR followed by an empty
      // line and an LF merges into one CR LF; that does no harm, as the checks split the finished
      // text and not this list of lines.
      if (n + 1 < lineCount || chance(70)) before += pick(endings);
    }
    const std::string section = pick(sections);
    const std::string key = pick(keys);
    const std::string value = text(6);
    WriteText(path, before);
    std::vector<std::pair<std::string, std::string>> others;
    for (const std::string& s : sections)
      for (const std::string& k : keys) others.emplace_back(s, k);
    std::vector<std::string> othersBefore;
    for (const auto& [s, k] : others) othersBefore.push_back(ReadIniValue(path, s, k, "<none>"));

    WriteIniValue(path, section, key, value);

    const std::string after = ReadText(path);
    // Attaches both complete files to a failure of the assertions below, which is what makes a
    // random round readable.
    SCOPED_TRACE("round " + std::to_string(round) + ", [" + section + "] " + key + " = '" + value + "' into '" +
                 before + "' gave '" + after + "'");
    ASSERT_EQ(ReadIniValue(path, section, key, "<none>"), value);
    for (std::size_t i = 0; i < others.size(); ++i) {
      const auto& [s, k] = others[i];
      const auto same = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) { return std::tolower(x) == std::tolower(y); });
      };
      // Lookups ignore case, so other spellings of the written setting have rightly changed as
      // well. After a write to [general] PATH, 3 x 3 = 9 pairs are skipped and 16 compared; after
      // one to [Other] x just one pair is skipped.
      if (same(s, section) && same(k, key)) continue;
      ASSERT_EQ(ReadIniValue(path, s, k, "<none>"), othersBefore[i]) << "[" << s << "] " << k;
    }
    // LinesOf skips the byte order mark, so its loss or sudden appearance has to be checked apart
    // from the lines.
    ASSERT_EQ(after.compare(0, 3, "\xEF\xBB\xBF") == 0, before.compare(0, 3, "\xEF\xBB\xBF") == 0);
    // Written in quotes where reading would otherwise drop blanks or a pair of quotes.
    const bool quoted = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                                           value.back() == '\t' ||
                                           (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    // The value ` a` must be stored as `Path=" a"` and `"a"` as `Path=""a""`, while a single `"`
    // is no pair and stays bare.
    const std::string setting = key + "=" + (quoted ? "\"" + value + "\"" : value);
    ASSERT_TRUE(OnlyTheSettingChanged(LinesOf(before), LinesOf(after), setting, "[" + section + "]"));
  }
}

TEST(IniFileTest, EveryValueReadsBackAsWritten) {
  ScratchDir dir;
  WriteText(dir / "config.ini", "[Game]\nSpeed=3\n");
  // The values share one file, so after the first write each replaces the one before. The empty
  // value is among them: it must stay a setting that the next write finds and replaces, and `""`
  // must not come back as empty.
  for (const std::string value : {"/home/me/my games/carma2/", "C:\\Games\\", "a=b;c#d[e]", "\"", "\"a", "a\"", "\t",
                                  "", "'quoted'", "\"\"", "ünïcode/"}) {
    WriteIniValue(dir / "config.ini", "game", "PATH", value);
    EXPECT_EQ(ReadIniValue(dir / "config.ini", "Game", "Path", "default"), value);
    EXPECT_EQ(ReadIniValue(dir / "config.ini", "Game", "Speed", "default"), "3");
  }
}

TEST(IniFileTest, ReplacementKeepsPermissionsAndSymbolicLinks) {
  ScratchDir dir;
  WriteText(dir / "real.ini", "[Game]\nPath=/old/\n");
  // 0640 is unlike the 0644 that a new file gets under the common umask of 022, so a replacement
  // that did not copy the mode would be noticed. chmod sets it exactly, as the umask does not
  // apply to it.
  ASSERT_EQ(::chmod((dir / "real.ini").c_str(), 0640), 0);
  ASSERT_EQ(::symlink((dir / "real.ini").c_str(), (dir / "config.ini").c_str()), 0);
  WriteIniValue(dir / "config.ini", "Game", "Path", "/new/");
  struct stat link {
  }, real{};
  // lstat describes the link itself and stat its target. A rename onto the link's own name would
  // turn config.ini into a regular file and leave real.ini with the old path.
  ASSERT_EQ(::lstat((dir / "config.ini").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(::stat((dir / "real.ini").c_str(), &real), 0);
  // The mask drops the file type bits from st_mode and keeps the permissions.
  EXPECT_EQ(real.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText(dir / "real.ini"), "[Game]\nPath=/new/\n");
}

TEST(IniFileTest, FailuresNameTheCauseAndLeaveTheOldFileWhole) {
  ScratchDir dir;
  const std::string noFolder = dir / "nofolder/config.ini";
  EXPECT_EQ(MessageOf([&] { WriteIniValue(noFolder, "Game", "Path", "/p/"); }), "Invalid file name - " + noFolder);
  EXPECT_FALSE(test::FileExists(dir / "nofolder"));

  const std::string old = "[Game]\r\nPath=/old/\r\n";
  WriteText(dir / "config.ini", old);
  // Stored as given, the break would end the Path line and make `[Evil]` a section of its own.
  EXPECT_EQ(MessageOf([&] { WriteIniValue(dir / "config.ini", "Game", "Path", "/a/\n[Evil]"); }),
            "A line break cannot be stored in " + (dir / "config.ini"));
  EXPECT_EQ(ReadText(dir / "config.ini"), old);

  // Read-only file in a writable folder: replacing it by rename would be possible, but
  // the user said no.
  ASSERT_EQ(::mkdir((dir / "readonlyfile").c_str(), 0777), 0);
  WriteText(dir / "readonlyfile/config.ini", old);
  ASSERT_EQ(::chmod((dir / "readonlyfile/config.ini").c_str(), 0444), 0);
  // Read-only folder: no file can be created beside the old one.
  ASSERT_EQ(::mkdir((dir / "readonlyfolder").c_str(), 0777), 0);
  WriteText(dir / "readonlyfolder/config.ini", old);
  // The file itself is writable for everyone, so the folder's mode is the one reason left for a
  // refusal. The folder is closed last, since the file has to be created in it first.
  ASSERT_EQ(::chmod((dir / "readonlyfolder/config.ini").c_str(), 0666), 0);
  ASSERT_EQ(::chmod((dir / "readonlyfolder").c_str(), 0555), 0);
  for (const std::string folder : {"readonlyfile", "readonlyfolder"}) {
    const std::string path = dir / (folder + "/config.ini");
    // Root would pass both permission checks. "written" comes back only if the write did not
    // throw.
    const std::string result = test::RunUnprivileged([&] {
      WriteIniValue(path, "Game", "Path", "/new/");
      return std::string("written");
    });
    EXPECT_EQ(result, "exception: File access denied") << folder;
    EXPECT_EQ(ReadText(path), old) << folder;
    EXPECT_EQ(FolderEntries(dir / folder), std::vector<std::string>{"config.ini"}) << folder;
  }
}

TEST(IniFileTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  // A file size limit makes the write of the replacement fail after some bytes, the way a
  // full disk would.
  ScratchDir dir;
  // 3019 bytes, so a replacement of about that size cannot fit under the limit of 1024 set below.
  // The file is written here, in the parent, where the limit does not apply.
  const std::string old = "[Game]\nPath=/old/\n" + std::string(3000, ';') + "\n";
  WriteText(dir / "config.ini", old);
  // Runs in a child because the limit and the ignored signal last as long as the process and would
  // affect later tests. Without SIG_IGN, SIGXFSZ would kill the child at the limit; ignored, it
  // lets write() fail with EFBIG.
  const std::string result = test::RunInChild(
      [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file size");
      },
      [&] {
        WriteIniValue(dir / "config.ini", "Game", "Path", "/new/");
        return std::string("written");
      });
  EXPECT_EQ(result, "exception: I/O error " + std::to_string(EFBIG));
  EXPECT_EQ(ReadText(dir / "config.ini"), old);
  // The partly written replacement must be removed as well, not just kept away from the real name.
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"config.ini"});
}

}  // namespace
}  // namespace sw2
