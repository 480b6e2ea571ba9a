// A display of a test's own: an Xvfb server on a free display number, so that the windows and
// the pointer of the tests that share the suite's display cannot get in the way. The server
// and every process a test starts are ended by their own ids when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace editor::test {

struct Process {
  pid_t pid = 0;
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { Stop(SIGKILL); }
  void Stop(int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
};

// Starts args[0] (looked up on PATH) with the environment env; false when it cannot start.
inline bool Spawn(Process& p, const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  return posix_spawnp(&p.pid, argv[0], actions, nullptr, argv.data(), envp.data()) == 0;
}

// This process's environment with DISPLAY set to display and no Qt platform chosen.
inline std::vector<std::string> Environment(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

// What a shell command writes on its standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, f) != nullptr) out += buffer;
    pclose(f);
  }
  return out;
}

inline bool Installed(const std::string& tool) { return !Output("command -v " + tool).empty(); }

class OwnDisplay {
 public:
  enum Life {
    // Ended with the object.
    kEndedByTheTest,
    // Ends by itself when its last client goes: for a display the test process itself uses
    // until it exits (the toolkit keeps its connection open to the end).
    kEndsWithItsLastClient,
  };
  // Starts the server (1920 x 1080, 24 bits, GLX); Name() is empty when that failed.
  explicit OwnDisplay(Life life = kEndedByTheTest) {
    if (!Installed("Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb picks a free display number and writes it to the pipe once it takes connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {"Xvfb",      "-displayfd",   std::to_string(fds[1]), "-screen",
                                     "0",         "1920x1080x24", "+extension",           "GLX",
                                     "-nolisten", "tcp"};
    if (life == kEndsWithItsLastClient) args.push_back("-terminate");
    const bool started = Spawn(server_, args, Environment(""), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
    if (life == kEndsWithItsLastClient) server_.pid = 0;  // not ended here
  }
  const std::string& Name() const { return name_; }

 private:
  Process server_;
  std::string name_;
};

}  // namespace editor::test
