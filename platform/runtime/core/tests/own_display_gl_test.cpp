// The plumbing of the tests that run programs on a display of their own: a child is ended by its
// id and tells how it ended, a child's environment has variables set, emptied and removed, a
// command gives its output and status within its time, and Xvfb servers of both lives start on
// free display numbers at their sizes and end when they should.
#include "runtime/core/tests/own_display.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace rt::testing {
namespace {

using namespace std::chrono_literals;

// Waits up to 10 s for done(), looking every 20 ms.
template <typename Done>
bool WaitFor(Done done) {
  for (int k = 0; k < 500; ++k) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

TEST(ChildProcess, IsEndedByItsIdWhenTheObjectGoes) {
  pid_t pid = 0;
  {
    Process sleeper;
    ASSERT_TRUE(sleeper.Start({"sleep", "30"}, Environment({})));
    pid = sleeper.Pid();
    EXPECT_TRUE(sleeper.Running());
  }
  EXPECT_EQ(kill(pid, 0), -1);  // ended and reaped
  EXPECT_EQ(errno, ESRCH);
}

TEST(ChildProcess, TellsHowItEnded) {
  Process exits;
  ASSERT_TRUE(exits.Start({"sh", "-c", "exit 5"}, Environment({})));
  EXPECT_TRUE(WaitFor([&] { return !exits.Running(); }));
  EXPECT_EQ(exits.ExitCode(), 5);
  EXPECT_EQ(exits.Pid(), 0);

  Process stopped(SIGTERM);
  ASSERT_TRUE(stopped.Start({"sleep", "30"}, Environment({})));
  EXPECT_EQ(stopped.ExitCode(), -1);
  stopped.Stop();
  EXPECT_EQ(stopped.ExitCode(), 128 + SIGTERM);
  EXPECT_FALSE(stopped.Running());

  Process missing;
  EXPECT_FALSE(missing.Start({"/nonexistent/program"}, Environment({})));
  EXPECT_FALSE(missing.Running());
  EXPECT_EQ(missing.ExitCode(), -1);
}

TEST(ChildProcess, GetsThisEnvironmentWithTheChangesGiven) {
  setenv("VR_KEPT", "kept", 1);
  setenv("VR_REPLACED", "old", 1);
  setenv("VR_REMOVED", "gone", 1);
  const std::vector<std::string> env = Environment(
      {{"VR_REPLACED", "new"}, {"VR_REMOVED", std::nullopt}, {"VR_EMPTIED", ""}, {"VR_ADDED", "added"}});
  EXPECT_EQ(RunCommand({"sh", "-c", "env | grep ^VR_ | sort"}, env).text,
            "VR_ADDED=added\nVR_EMPTIED=\nVR_KEPT=kept\nVR_REPLACED=new\n");
  unsetenv("VR_KEPT");
  unsetenv("VR_REPLACED");
  unsetenv("VR_REMOVED");
}

TEST(Command, GivesItsOutputAndStatusWithinItsTime) {
  struct Case {
    std::vector<std::string> args;
    int seconds;
    int status;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"sh", "-c", "printf 'one\\ntwo'; exit 3"}, 20, 3, "one\ntwo"},
      {{"sh", "-c", "echo elsewhere >&2"}, 20, 0, ""},  // only the standard output
      {{"sh", "-c", "echo started; exec sleep 30"}, 1, 124, "started\n"},
      {{"no-such-program-here"}, 20, 127, ""},
  };
  for (const Case& c : cases) {
    const Output out = RunCommand(c.args, Environment({}), c.seconds);
    EXPECT_EQ(out.status, c.status) << c.args.back();
    EXPECT_EQ(out.text, c.text) << c.args.back();
  }
  EXPECT_TRUE(Installed("sh"));
  EXPECT_FALSE(Installed("no-such-program-here"));
}

// The size of the display as xdotool finds it: "width height".
std::string Size(const std::string& display) {
  return RunCommand({"xdotool", "getdisplaygeometry"}, Environment({{"DISPLAY", display}})).text;
}

// Whether a server has ended is seen from this process's children, not by connecting to its
// display: the number is free then and another test's server may have it, and a client coming
// and going would end a server that ends with its last client. The servers are this process's
// only children.
TEST(OwnDisplay, TheTestEndsTwoAtOnceEachOnItsOwnNumber) {
  ASSERT_TRUE(Installed("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
  {
    const OwnDisplay small(640, 480), large(720, 400);
    ASSERT_FALSE(small.Name().empty()) << "Xvfb gave no display";
    ASSERT_FALSE(large.Name().empty()) << "Xvfb gave no display";
    EXPECT_EQ(small.Name()[0], ':');
    EXPECT_NE(small.Name(), large.Name());
    // Clients come and go and the server stays.
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(Size(small.Name()), "640 480\n");
      EXPECT_EQ(Size(large.Name()), "720 400\n");
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0);  // running
  }
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // ended and reaped
  EXPECT_EQ(errno, ECHILD);
}

TEST(OwnDisplay, OneThatEndsWithItsLastClientOutlivesTheObjectUntilThatClientGoes) {
  ASSERT_TRUE(Installed("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
  std::string name;
  {
    const OwnDisplay display(800, 600, OwnDisplay::kEndsWithItsLastClient);
    name = display.Name();
  }
  ASSERT_FALSE(name.empty()) << "Xvfb gave no display";
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "ended with the object";
  EXPECT_EQ(Size(name), "800 600\n");
  EXPECT_TRUE(WaitFor([] { return waitpid(-1, nullptr, WNOHANG) > 0; })) << "still running";
}

}  // namespace
}  // namespace rt::testing
