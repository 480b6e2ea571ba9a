// What the tests that run programs on an X display of their own share: child processes ended by
// their ids, the environment they are given, a command's output and exit status, and an Xvfb
// server on a free display number, so that the windows and the pointer of the tests that share
// the suite's display cannot get in the way.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace rt::testing {

// A child process, ended by its id when the object goes: the stop signal, then waited for.
class Process {
 public:
  explicit Process(int stopSignal = SIGKILL) : stopSignal_(stopSignal) {}
  ~Process() { Stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts args[0] (a path, or a name looked up on PATH) with the environment env ("NAME=value"
  // entries) and the file actions given; false when it could not start.
  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const posix_spawn_file_actions_t* actions = nullptr) {
    Stop();
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    exitCode_ = -1;
    if (posix_spawnp(&pid_, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    return pid_ > 0;
  }

  pid_t Pid() const { return pid_; }

  // Whether the child still runs. One that has ended is reaped, and ExitCode() tells how.
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return true;
    if (ended == pid_) exitCode_ = Code(status);
    pid_ = 0;
    return false;
  }

  // Waits for the child to end and gives ExitCode().
  int Wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) exitCode_ = Code(status);
    pid_ = 0;
    return exitCode_;
  }

  // The ended child's exit code, or 128 + the number of the signal that ended it; -1 while
  // none has ended.
  int ExitCode() const { return exitCode_; }

  // Ends the child: the stop signal, then waits for it.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, stopSignal_);
    Wait();
  }

  // Leaves the child running when the object goes: it ends by itself.
  void Release() { pid_ = 0; }

 private:
  static int Code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

  int stopSignal_;
  pid_t pid_ = 0;
  int exitCode_ = -1;
};

// This process's environment with the variables of `changes` set (a value) or removed (none).
inline std::vector<std::string> Environment(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (changes.count(entry.substr(0, entry.find('='))) == 0) env.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

struct Output {
  // The exit code (124 when the time ran out); -1 when the command did not start.
  int status = -1;
  // What it wrote on its standard output.
  std::string text;
};

// Runs a command (args[0] a path or a name looked up on PATH) to its end, at most `seconds`,
// with the environment env.
inline Output RunCommand(std::vector<std::string> args, const std::vector<std::string>& env,
                         int seconds = 20) {
  args.insert(args.begin(), {"timeout", std::to_string(seconds)});
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  Process command;
  const bool started = command.Start(args, env, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Output out;
  if (started) {
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
      out.text.append(buffer, static_cast<std::size_t>(n));
    out.status = command.Wait();
  }
  close(fds[0]);
  return out;
}

// Whether a program of that name is on PATH.
inline bool Installed(const std::string& tool) {
  return RunCommand({"sh", "-c", "command -v " + tool}, Environment({})).status == 0;
}

// An X server of the test's own: Xvfb at width x height, 24 bits, with GLX, on a free display
// number, taking no TCP connections.
class OwnDisplay {
 public:
  enum Life {
    // Ended with the object.
    kEndedByTheTest,
    // Ends by itself when its last client goes: for a display the test process itself uses
    // until it exits (the toolkit keeps its connection open to the end).
    kEndsWithItsLastClient,
  };

  // Starts the server; Name() is empty when that failed.
  OwnDisplay(int width, int height, Life life = kEndedByTheTest) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb picks a free display number and writes it to the pipe once it takes connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // A server the test ends keeps its state when a client goes, as the tests' own clients
    // (xdotool, screenshots) come and go.
    const bool started =
        server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "+extension",
                       "GLX", "-nolisten", "tcp", life == kEndedByTheTest ? "-noreset" : "-terminate"},
                      Environment({}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
    if (life == kEndsWithItsLastClient) server_.Release();
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& Name() const { return name_; }

 private:
  // An X server ended by SIGTERM removes its lock file and socket.
  Process server_{SIGTERM};
  std::string name_;
};

}  // namespace rt::testing
