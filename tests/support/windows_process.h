#pragma once
// Windows tests only: text at the Win32 boundary, child processes that can be killed
// (TerminateProcess), files held open the way another program would, and whether the
// read-only attribute binds this process at all.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace sw2::test {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The folder of the running test program, with a trailing '\'; its helpers and the command
// line program are built beside it.
std::string ProgramFolder();

// The file version in the VERSIONINFO resource of the program `path`, the one Explorer shows
// under Properties > Details, as "major.minor.release.build"; "" when it has none.
std::string FileVersionResource(const std::string& path);

// `arguments` joined into one command line that CommandLineToArgvW splits back into them.
std::wstring CommandLine(const std::vector<std::string>& arguments);

struct ProcessResult {
  unsigned long exitCode = 0;
  std::string out;  // with each "\r\n" of Windows' text output as "\n"
  std::string err;
};

// Runs `arguments` (the program first) to its end, with `environment` added to this
// process's own (an empty value removes a variable), stdout and stderr each into a file.
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment = {});

// RunProcess with the command line given as it is, for the quoting mistakes players make.
ProcessResult RunProcessLine(const std::string& program, const std::wstring& commandLine,
                             const std::map<std::string, std::string>& environment = {});

// Runs `arguments` in a console of its own, as Explorer starts a double-clicked program, with
// stdin from a pipe that stays open until the program has printed `prompt` (or ended) and
// `wait` has passed after it, and is then closed (the end of the input). `stillRunningAfterWait`
// tells whether the program printed the prompt and was still running, waiting, at that moment.
ProcessResult RunInOwnConsole(const std::vector<std::string>& arguments, const std::string& prompt,
                              std::chrono::milliseconds wait, bool& stillRunningAfterWait);

// A started process, ended with TerminateProcess unless it has ended by itself.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Kills the process where it stands and waits until it is gone.
  void Kill();
  // Waits for the end; false when `limit` passed first.
  bool Wait(std::chrono::milliseconds limit);
  unsigned long ExitCode() const;
  unsigned long Id() const;

 private:
  void* process_ = nullptr;
  unsigned long id_ = 0;
};

// Holds `path` open while it lives: with no sharing at all ("kNothing"), or sharing reading
// and writing but not deletion or renaming ("kReadWrite"), as a program in the middle of
// saving would.
class HeldFile {
 public:
  enum class Sharing { kNothing, kReadWrite };
  HeldFile(const std::string& path, Sharing sharing);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  void* handle_ = nullptr;
};

void SetReadOnly(const std::string& path, bool readOnly);

// Creates the folder `path` and every missing folder above it.
void CreateFolders(const std::string& path);

// Whether this process is refused writing a file with the read-only attribute. Windows refuses
// everyone; Wine run by root is refused nothing, and then a read-only test cannot set up its
// failure.
bool ReadOnlyAttributeBinds(const std::string& scratchFolder);

// Wine shows the Linux file system as drive Z:, and with it the device that is always full;
// whether this process can write to it.
inline constexpr char kFullDevice[] = "Z:\\dev\\full";
bool FullDeviceAvailable();

// The names in `folder`, sorted.
std::vector<std::string> NamesIn(const std::string& folder);

}  // namespace sw2::test
