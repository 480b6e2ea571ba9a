// The steps that turn committed sources into data files: databases from SQL text and fonts
// copied by recipe; and the freshness test they share with the generated files.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/core/files.h"
#include "tools/databuild/steps.h"

namespace databuild {

// Follows Linux's link to the running program. On failure the path is empty; its time cannot be
// read, so UpToDate returns false and the work is done again rather than skipped.
fs::path BuilderPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

// Compares every input with the oldest output, since one stale output is enough to need a rebuild.
// A file whose time cannot be read, such as a missing one, also counts as out of date.
bool UpToDate(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs) {
  std::error_code ec;
  fs::file_time_type oldestOutput = fs::file_time_type::max();
  for (const fs::path& out : outputs) {
    const auto time = fs::last_write_time(out, ec);
    if (ec) return false;
    oldestOutput = std::min(oldestOutput, time);
  }
  for (const fs::path& in : inputs) {
    const auto time = fs::last_write_time(in, ec);
    if (ec) return false;
    // Equal times still count as up to date.
    if (time > oldestOutput) return false;
  }
  return true;
}

int BuildDatabase(const fs::path& sql, const fs::path& database) {
  if (UpToDate({database}, {sql})) return 0;
  std::ifstream in(sql, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "databuild: cannot read %s\n", sql.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::error_code ec;
  // The error is not looked at here: if the folder is missing, opening the database below fails
  // and reports it.
  fs::create_directories(database.parent_path(), ec);
  const fs::path temp = database.string() + ".new";
  // A file left by an interrupted run would already hold tables, and the CREATE TABLE statements
  // would fail on them.
  fs::remove(temp, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  char* error = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // error is set only by sqlite3_exec; when the open itself failed, the message comes from the
    // handle, which needs closing in that case too.
    std::fprintf(stderr, "databuild: %s: %s\n", sql.c_str(), error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    fs::remove(temp, ec);
    return 1;
  }
  sqlite3_close(db);
  // The database is closed before it takes its final name, so a failed build leaves the previous
  // one in place.
  fs::rename(temp, database, ec);
  if (ec) {
    std::fprintf(stderr, "databuild: cannot write %s: %s\n", database.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  std::printf("databuild: %s\n", database.c_str());
  return 0;
}

namespace {

// The carriage return is stripped as well, so recipes with Windows line ends read the same.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Stops at the first bad line; fonts copied by earlier lines stay.
int CopyFonts(const fs::path& recipe, const fs::path& fontFolder) {
  std::ifstream in(recipe);
  if (!in) {
    std::fprintf(stderr, "databuild: cannot read %s\n", recipe.c_str());
    return 1;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "databuild: %s:%d: expected \"target = source\"\n", recipe.c_str(), number);
      return 1;
    }
    const fs::path target = Trim(line.substr(0, equals));
    const fs::path source = Trim(line.substr(equals + 1));
    // Normalising first catches paths that climb out midway: "A/../../x" becomes "../x" and is
    // refused, while "A/../b" becomes "b" and passes.
    if (target.empty() || target.is_absolute() || target.lexically_normal().string().rfind("..", 0) == 0) {
      std::fprintf(stderr, "databuild: %s:%d: the target must lie inside the fonts folder\n", recipe.c_str(),
                   number);
      return 1;
    }
    const fs::path out = fontFolder / target;
    // The recipe is an input too, so editing it copies its fonts again. A missing source also
    // fails this test and so reaches the message below, even when an older copy exists.
    if (UpToDate({out}, {source, recipe})) continue;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
      std::fprintf(stderr, "databuild: %s:%d: %s is not installed (scripts/setup installs it)\n",
                   recipe.c_str(), number, source.c_str());
      return 1;
    }
    fs::create_directories(out.parent_path(), ec);
    fs::copy_file(source, out, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "databuild: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
      return 1;
    }
    std::printf("databuild: %s\n", out.c_str());
  }
  return 0;
}

}  // namespace databuild
