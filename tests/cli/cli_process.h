/*
 * Starts the command line program with the given arguments, waits for it to end and hands back its
 * exit status with both output streams. On Windows RunProcess does the process work; elsewhere
 * posix_spawn sends the streams to scratch files, read once the child has ended. Callers leave out
 * the program's own path, which is put in front here.
 */
#pragma once
// The command line program as a script runs it: a real process, its exit status and what it
// printed. Its home (and on Windows its application data folders) is `home`, so that no
// config.ini of the machine is read.
#include <string>
#include <vector>

#ifdef _WIN32
#include "support/windows_process.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "support/test_files.h"

namespace sw2::test {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

#ifdef _WIN32
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& home) {
  std::vector<std::string> command = {ProgramFolder() + "slotwright2-cli.exe"};
  command.insert(command.end(), args.begin(), args.end());
  const ProcessResult result = RunProcess(command, {{"APPDATA", home + "Roaming"}, {"LOCALAPPDATA", home + "Local"}});
  return {static_cast<int>(result.exitCode), result.out, result.err};
}
#else
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& home) {
  ScratchDir outputs;
  std::vector<std::string> command = {SW2_CLI_PATH};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `command`, which must stay unchanged until the spawn.
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child gets these three variables alone. `home` must end in a separator, as none is added:
  // "/tmp/h/" gives "/tmp/h/.config".
  std::vector<std::string> environment = {"HOME=" + home, "PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + home + ".config"};
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files need no reader, so long output cannot block the child during waitpid as a full pipe
  // would.
  posix_spawn_file_actions_addopen(&actions, 1, (outputs / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (outputs / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  CliRun run;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit code 3 gives 3; a child ended by a signal gives -1, as a failed spawn does.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const Bytes out = ReadFile(outputs / "out");
  const Bytes err = ReadFile(outputs / "err");
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}
#endif

}  // namespace sw2::test
