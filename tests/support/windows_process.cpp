/*
 * Starts child processes for the Windows tests, captures what they print, and sets up the file
 * states those tests need. Text is UTF-8 on the callers' side and becomes UTF-16 just before a
 * Win32 call. The functions that collect output share one runner: it quotes the arguments, merges
 * the environment changes, sends stdout and stderr to files in a scratch folder, waits for the end
 * and reads the files back. A separate class instead keeps a process handle, so that a test can
 * kill or wait for the child at a moment of its choosing. Most failures to set something up are
 * thrown as std::runtime_error.
 */
#include "support/windows_process.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "support/test_files.h"

namespace sw2::test {
namespace {

std::wstring Quote(const std::wstring& argument) {
  // An empty argument must go on to be quoted as "", or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  // The loop has no condition of its own: it ends at the break, once the backslashes before the
  // end are counted. The ++it steps over the character pushed at the bottom.
  for (auto it = argument.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != argument.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    if (it == argument.end()) {
      quoted.append(backslashes * 2, L'\\');  // they stand before the closing quote
      break;
    }
    if (*it == L'"') {
      // Twice the run plus one: the pairs stand for the backslashes themselves, the odd one
      // escapes the quote. One backslash before a quote gives three, then the quote.
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted.push_back(*it);
  }
  quoted.push_back(L'"');
  return quoted;
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// This process's environment with `changes` applied, as the block CreateProcessW takes.
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& changes) {
  // The key serves only for matching. The value is the whole "NAME=value" text, so a variable that
  // is not changed keeps its own spelling.
  std::map<std::wstring, std::wstring> variables;  // by upper-case name: Windows ignores case
  wchar_t* strings = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring text = entry;
    const std::size_t equals = text.find(L'=', 1);  // "=C:=C:\..." entries start with '='
    if (equals == std::wstring::npos) continue;
    variables[Upper(text.substr(0, equals))] = text;
  }
  ::FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : changes) {
    // Removal also goes by the upper-case name, so "Path" removes PATH; a name that is not set is
    // no error.
    if (value.empty()) {
      variables.erase(Upper(Widen(name)));
    } else {
      variables[Upper(Widen(name))] = Widen(name + "=" + value);
    }
  }
  std::wstring block;
  // Each entry ends with its own null, and one more null after the last ends the block. The map
  // hands the entries over sorted by upper-case name.
  for (const auto& entry : variables) block += entry.second + L'\0';
  block += L'\0';
  return block;
}

// The handle is inheritable so that the child can use it as a standard stream. Sharing reads and
// writes lets a test open the output file while the child still writes to it.
HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + Narrow(path));
  return handle;
}

std::string WithoutCarriageReturns(const Bytes& bytes) {
  std::string text(bytes.begin(), bytes.end());
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a '\r' directly before '\n' is dropped: "a\r\r\n" becomes "a\r\n", and a lone '\r'
    // stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}

}  // namespace

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  // The first call only measures, the second fills. The length is passed explicitly, so no
  // terminating null is counted; a length of zero is an error to the API, hence the early return
  // for empty text.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) return std::string();
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), length, nullptr,
                        nullptr);
  return narrow;
}

std::string ProgramFolder() {
  wchar_t path[32768];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, 32768);
  const std::string program = Narrow(std::wstring(path, length));
  // The +1 keeps the separator, so a file name can be appended directly.
  return program.substr(0, program.find_last_of("\\/") + 1);
}

std::string FileVersionResource(const std::string& path) {
  const std::wstring file = Widen(path);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return "";
  std::vector<unsigned char> buffer(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, buffer.data())) return "";
  // Will point into `buffer`, not to memory of its own, so the buffer must outlive its use.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
    return "";
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
}

std::wstring CommandLine(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const std::string& argument : arguments) {
    // An empty line means the first argument, since even an empty argument adds two quotes. The
    // arguments "a b", "" and c give "a b" "" c.
    if (!line.empty()) line += L' ';
    line += Quote(Widen(argument));
  }
  return line;
}

namespace {

// Runs `program` with the command line `line` to its end; stdout and stderr each into a file,
// stdin from `input` (NUL when null). `whileRunning` runs once the program has started, with
// the process and the file its stdout goes to.
ProcessResult RunLine(const std::string& program, std::wstring line, const std::map<std::string, std::string>& environment,
                      DWORD creationFlags, HANDLE input,
                      const std::function<void(HANDLE process, const std::string& outPath)>& whileRunning) {
  // Declared outside the block below so that the folder outlives the child and its output can
  // still be read after the handles are closed.
  ScratchDir outputs;
  const std::wstring outPath = Widen(outputs / "out");
  const std::wstring errPath = Widen(outputs / "err");
  ProcessResult result;
  {
    // A handle passed in as `input` stays the caller's to close; only the NUL handle opened here
    // is closed here.
    const HANDLE in = input != nullptr ? input : InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Kept in a variable because CreateProcessW takes a pointer to it. `line` is a by-value
    // parameter for a similar reason: CreateProcessW may write into the command line it is given.
    std::wstring block = EnvironmentBlock(environment);
    const BOOL started = ::CreateProcessW(Widen(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                          CREATE_UNICODE_ENVIRONMENT | creationFlags, block.data(), nullptr, &startup,
                                          &process);
    // Read before the CloseHandle calls, which could replace the error code.
    const DWORD startError = ::GetLastError();
    if (input == nullptr) ::CloseHandle(in);
    ::CloseHandle(out);
    ::CloseHandle(err);
    if (!started) throw std::runtime_error("cannot start " + program + " (" + std::to_string(startError) + ")");
    if (whileRunning) whileRunning(process.hProcess, outputs / "out");
    // After two minutes the child is ended with code 255. The second wait matters because
    // termination is asynchronous: without it the exit code might not be final yet.
    if (::WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
      ::TerminateProcess(process.hProcess, 255);
      ::WaitForSingleObject(process.hProcess, INFINITE);
    }
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  result.out = WithoutCarriageReturns(ReadFile(outputs / "out"));
  result.err = WithoutCarriageReturns(ReadFile(outputs / "err"));
  return result;
}

}  // namespace

// `arguments` must not be empty: its first element is both the file to start and the first word of
// the command line.
ProcessResult RunProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment) {
  return RunLine(arguments.front(), CommandLine(arguments), environment, 0, nullptr, {});
}

ProcessResult RunProcessLine(const std::string& program, const std::wstring& commandLine,
                             const std::map<std::string, std::string>& environment) {
  // The program is named apart from the line, so faulty quoting in the line cannot change which
  // file starts.
  return RunLine(program, commandLine, environment, 0, nullptr, {});
}

ProcessResult RunInOwnConsole(const std::vector<std::string>& arguments, const std::string& prompt,
                              std::chrono::milliseconds wait, bool& stillRunningAfterWait) {
  // Both pipe ends start out inheritable, then the write end is taken back. If the child held a
  // copy of it, closing ours would never bring the end of its input.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("cannot create a pipe");
  ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  stillRunningAfterWait = false;
  const ProcessResult result =
      RunLine(arguments.front(), CommandLine(arguments), {}, CREATE_NEW_CONSOLE, readEnd,
              [&](HANDLE process, const std::string& outPath) {
                ::CloseHandle(readEnd);
                // Until the program has printed `prompt` or ended: a console of its own is slow to
                // start under Wine, and only a program that still runs after the prompt waits.
                bool prompted = false;
                // Up to 600 looks with 50 ms between them, so roughly 30 seconds, cut short when
                // the process ends.
                for (int tries = 0; tries < 600 && !prompted; ++tries) {
                  const Bytes out = ReadFile(outPath);
                  prompted = std::string(out.begin(), out.end()).find(prompt) != std::string::npos;
                  if (!prompted && ::WaitForSingleObject(process, 50) == WAIT_OBJECT_0) break;
                }
                // A timeout is the wanted outcome here: the process did not end during `wait`.
                // Without the prompt the result is false and `wait` is skipped.
                stillRunningAfterWait =
                    prompted && ::WaitForSingleObject(process, static_cast<DWORD>(wait.count())) == WAIT_TIMEOUT;
                ::CloseHandle(writeEnd);  // the end of the input: the key the program waits for
              });
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(arguments);
  if (!::CreateProcessW(Widen(arguments.front()).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
    throw std::runtime_error("cannot start " + arguments.front() + " (" + std::to_string(::GetLastError()) + ")");
  ::CloseHandle(process.hThread);
  // The open handle also keeps Windows from giving the process id to another process, so Id()
  // stays unambiguous while this object lives.
  process_ = process.hProcess;
  id_ = process.dwProcessId;
}

ChildProcess::~ChildProcess() {
  Kill();
  ::CloseHandle(process_);
}

void ChildProcess::Kill() {
  ::TerminateProcess(process_, 255);  // fails harmlessly when it has ended already
  ::WaitForSingleObject(process_, INFINITE);
}

bool ChildProcess::Wait(std::chrono::milliseconds limit) {
  return ::WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

// Meaningful only after Wait returned true or Kill was called; a process still running reports
// STILL_ACTIVE (259).
unsigned long ChildProcess::ExitCode() const {
  DWORD code = 0;
  ::GetExitCodeProcess(process_, &code);
  return code;
}

unsigned long ChildProcess::Id() const { return id_; }

HeldFile::HeldFile(const std::string& path, Sharing sharing) {
  // FILE_SHARE_DELETE is left out in both cases, and that is what blocks deleting and renaming.
  const DWORD share = sharing == Sharing::kNothing ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  handle_ = ::CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
}

HeldFile::~HeldFile() { ::CloseHandle(handle_); }

void SetReadOnly(const std::string& path, bool readOnly) {
  // This sets the whole attribute set, so other attributes such as hidden are dropped either way.
  if (!::SetFileAttributesW(Widen(path).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL))
    throw std::runtime_error("cannot change the attributes of " + path);
}

void CreateFolders(const std::string& path) {
  std::error_code ec;
  // A folder that exists already is no error.
  std::filesystem::create_directories(std::filesystem::path(Widen(path)), ec);
  if (ec) throw std::runtime_error("cannot create " + path + ": " + ec.message());
}

bool ReadOnlyAttributeBinds(const std::string& scratchFolder) {
  const std::string probe = scratchFolder + "read-only probe";
  WriteFile(probe, {1});
  SetReadOnly(probe, true);
  const HANDLE handle = ::CreateFileW(Widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool binds = handle == INVALID_HANDLE_VALUE;
  if (!binds) ::CloseHandle(handle);
  // Windows refuses to delete a read-only file, so the attribute goes first.
  SetReadOnly(probe, false);
  ::DeleteFileW(Widen(probe).c_str());
  return binds;
}

bool FullDeviceAvailable() {
  const HANDLE device = ::CreateFileW(Widen(kFullDevice).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(device);
  return true;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  const bool delimited = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
  const HANDLE search = ::FindFirstFileW(Widen(folder + (delimited ? "*" : "\\*")).c_str(), &entry);
  // A folder that cannot be searched gives the same empty list as one without entries.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    // The savegame's lock file stays for good by design (platform/file_lock.h): not listed.
    const bool lockFile = name.size() > 9 && name.compare(name.size() - 9, 9, L".sw2-lock") == 0;
    if (name != L"." && name != L".." && !lockFile) names.push_back(Narrow(name));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  // The search order depends on the file system; sorting by bytes makes it fixed, with "B" before
  // "a".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sw2::test
