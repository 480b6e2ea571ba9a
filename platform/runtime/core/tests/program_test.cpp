// Ending the program through the exit handler, and the runtime's log handler.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/program.h"

namespace {
// Thrown by the exit handler, so control leaves End by unwinding and the test process lives on to
// check the code.
struct Ended {
  int code;
};
}  // namespace

TEST(Program, EndCallsTheExitHandlerWithTheCode) {
  rt::SetExitHandler([](int code) { throw Ended{code}; });
  try {
    rt::End(3);
    ADD_FAILURE() << "End returned";
  } catch (const Ended& e) {
    EXPECT_EQ(e.code, 3);
  }
  rt::SetExitHandler(nullptr);
}

TEST(Program, EndStillEndsWhenTheHandlerReturns) {
  // EXPECT_EXIT runs its statement in a child process, so the handler set there does not reach the
  // parent. A handler that returns must not keep the program running: the exit status still has to
  // be 4.
  EXPECT_EXIT(
      {
        rt::SetExitHandler([](int) {});
        rt::End(4);
      },
      testing::ExitedWithCode(4), "");
  EXPECT_EXIT(rt::End(0), testing::ExitedWithCode(0), "");
}

TEST(Program, LogLinesGoToTheHandler) {
  std::vector<std::string> lines;
  rt::SetLogHandler([&](const std::string& line) { lines.push_back(line); });
  rt::LogRuntime("one");
  rt::LogRuntime("two");
  // Cleared before lines goes out of scope, because the handler holds a reference to it. From here
  // on a line goes to stderr with a newline added.
  rt::SetLogHandler(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  testing::internal::CaptureStderr();
  rt::LogRuntime("to stderr");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\n");
}
