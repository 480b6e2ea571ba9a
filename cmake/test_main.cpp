// Entry point of every test executable: runs the tests inside a fresh temporary folder so that
// tests which write files never see each other's leftovers or the source tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "vrtest-XXXXXX").string();
  if (char* dir = mkdtemp(pattern.data())) {
    fs::current_path(dir);
  }
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!ec && here.filename().string().rfind("vrtest-", 0) == 0 &&
      std::getenv("VR_KEEP_TEST_DIRS") == nullptr) {
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(here, ec);
  }
  return rc;
}
