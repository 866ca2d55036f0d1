#pragma once
// Starting the game from the editor: one program with its own argument list, a few variables
// added to the editor's environment, in the game folder. No shell ever reads any of it, so
// any character in the names is safe.
#include <string>
#include <utility>
#include <vector>

namespace sw2 {

// Results, after the Windows shell's convention: above 32 means started. On Windows ShellOpen
// gives ShellExecuteW's own result, where these codes mean the same.
inline constexpr int kShellOpenStarted = 42;
inline constexpr int kShellOpenFileNotFound = 2;
inline constexpr int kShellOpenPathNotFound = 3;
inline constexpr int kShellOpenAccessDenied = 5;
inline constexpr int kShellOpenNoAssociation = 31;
inline constexpr int kShellOpenFailed = 0;

// One program to start.
struct ProgramStart {
  std::string program;                // the file executed, an absolute path; empty when none was found
  std::vector<std::string> arguments;  // its argv, its own name first
  // Set for the program on top of the editor's own environment (replacing a variable of the
  // same name).
  std::vector<std::pair<std::string, std::string>> environment;
  std::string workingFolder;  // where it starts; the editor's current folder when empty
  // A file the program is to open (the game's executable), checked before anything starts so
  // a missing one is reported by its path; empty when the program opens no file (an address).
  // A relative one is taken relative to `workingFolder`.
  std::string file;
};

// Starts `start.program` without waiting for it; the program does not stay behind as the
// editor's child and leaves the editor's terminal session. Gives kShellOpenStarted once the
// program has been executed, or why not, checked in this order:
//   kShellOpenPathNotFound   `workingFolder` does not exist (or is not a folder)
//   kShellOpenFileNotFound   `file` does not exist
//   kShellOpenAccessDenied   `workingFolder`, `file` or the program may not be used
//   kShellOpenNoAssociation  `program` is empty: nothing on PATH could start it
//   kShellOpenFailed         anything else (e.g. the program could not be executed)
int StartProgram(const ProgramStart& start);

// What the user is told when starting `file` (a path, or an address such as a steam:// one)
// in `workingFolder` gave `result` (32 or less): what failed, naming the path it looked for
// (a relative `file` joined to `workingFolder`; an address as it is) and, when no program could start it, the ones
// that could (`candidates`, best first):
//   kShellOpenNoAssociation  "No program to start <file> was found: install wine or xdg-open"
//   kShellOpenFileNotFound   "<file> was not found"
//   kShellOpenPathNotFound   "The folder <workingFolder> was not found"
//   kShellOpenAccessDenied   "Access to <file> was denied"
//   anything else            "<file> could not be started"
std::string ShellOpenFailureText(int result, const std::string& file, const std::string& workingFolder,
                                 const std::vector<std::string>& candidates = {"wine"});

// `file` as the failure texts name it: joined to `workingFolder` unless it is absolute or an
// address (steam://...), with the system's own delimiter.
std::string ShellFilePath(const std::string& file, const std::string& workingFolder);

#ifdef _WIN32
// On Windows StartProgram hands `start.program` (a program, a file or an address such as
// steam://rungameid/282030) to ShellOpen after the same checks, so the shell picks what opens
// it; `arguments` and `environment` are not used there.
//
// On Windows the shell starts the game: ShellExecuteW with the verb "open" on `file`, no
// parameters, `workingFolder` as the working folder (the current one when empty), as a normal
// window. Gives ShellExecuteW's own result: above 32 means started.
int ShellOpen(const std::string& file, const std::string& workingFolder);
#endif

}  // namespace sw2
