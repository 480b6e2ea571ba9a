// The install step: the shipped tree that the data steps build is copied into the data tree
// file by file. A data tree file that differs from what this step last wrote there (or, with
// nothing recorded for it, from the shipped one) is its user's: it stays as it is and one line
// of output names it. Every other file is written when the shipped one differs from it, and a
// file it wrote that is no longer shipped is removed.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "game/map/md5.h"
#include "runtime/core/files.h"
#include "runtime/core/replace_file.h"
#include "tools/databuild/record.h"
#include "tools/databuild/steps.h"

namespace databuild {
namespace {

constexpr const char* kLevelDatabase = "maps/zkr.db";

struct FileStat {
  int64_t size = 0;
  int64_t time = 0;
};

std::optional<FileStat> Stat(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto time = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return FileStat{static_cast<int64_t>(size), static_cast<int64_t>(time.time_since_epoch().count())};
}

std::string_view Text(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes the file whole under its name, or leaves the old one.
bool WriteWhole(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  rt::ReplacingFile out(path.string());
  if (out.File() == nullptr) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.File()) != bytes.size()) return false;
  return out.Commit();
}

std::optional<std::string> Md5OfFile(const fs::path& path) {
  const auto bytes = rt::ReadFileBytes(path.string());
  if (!bytes) return std::nullopt;
  return game::MD5String(Text(*bytes));
}

// The files that are kept or replaced together; files[0] is the one the output names. A
// compiled map NAME.bsp goes with the lightmap pages in the folder NAME beside it: the map names
// its pages, so a user's map must never be given the shipped pages, nor the other way round.
std::vector<std::vector<std::string>> Units(const fs::path& shipped) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(shipped).generic_string());
  std::sort(files.begin(), files.end());
  const std::set<std::string> all(files.begin(), files.end());
  std::vector<std::vector<std::string>> units;
  std::map<std::string, size_t> unitOf;
  std::vector<std::pair<std::string, std::string>> pages;  // page, its map
  for (const std::string& file : files) {
    const std::string folder = fs::path(file).parent_path().generic_string();
    if (!folder.empty() && all.count(folder + ".bsp")) {
      pages.emplace_back(file, folder + ".bsp");
      continue;
    }
    unitOf[file] = units.size();
    units.push_back({file});
  }
  for (const auto& [page, map] : pages) {
    const auto unit = unitOf.find(map);
    if (unit != unitOf.end()) {
      units[unit->second].push_back(page);
    } else {  // a page folder inside another map's page folder: the page stands alone
      units.push_back({page});
    }
  }
  return units;
}

// The level names (maps.name) of a level database; *ok tells whether it could be read.
std::vector<std::string> LevelNames(const fs::path& database, bool* ok) {
  std::vector<std::string> names;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  *ok = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name FROM maps ORDER BY id", -1, &st, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (*ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* name = sqlite3_column_text(st, 0);
    names.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
  }
  *ok = *ok && rc == SQLITE_DONE;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return names;
}

// The levels of the shipped level database that the kept one lacks; none when either cannot
// be read.
std::vector<std::string> MissingLevels(const fs::path& shipped, const fs::path& kept) {
  bool shippedOk = false, keptOk = false;
  const std::vector<std::string> wanted = LevelNames(shipped, &shippedOk);
  const std::vector<std::string> present = LevelNames(kept, &keptOk);
  std::vector<std::string> missing;
  if (!shippedOk || !keptOk) return missing;
  const std::set<std::string> have(present.begin(), present.end());
  for (const std::string& name : wanted)
    if (!have.count(name)) missing.push_back(name);
  return missing;
}

enum class Found { Missing, AsWritten, Changed, Foreign };

struct Check {
  Found found = Found::Missing;
  std::string shippedMd5;
  FileStat shippedStat;
  bool sameAsShipped = false;
};

class Installer {
 public:
  Installer(fs::path shipped, fs::path tree, WrittenRecord record)
      : shipped_(std::move(shipped)), tree_(std::move(tree)), record_(std::move(record)) {}

  const WrittenRecord& Record() const { return record_; }
  int Written() const { return written_; }

  // False with a printed reason when a file could not be read or written.
  bool Install(const std::vector<std::string>& unit) {
    if (unit.empty()) return true;
    std::vector<Check> checks;
    for (const std::string& file : unit) {
      auto check = Inspect(file);
      if (!check) return false;
      checks.push_back(*check);
    }
    const bool headPresent = checks[0].found != Found::Missing;
    for (const Check& c : checks)
      if (headPresent && (c.found == Found::Changed || c.found == Found::Foreign)) {
        Report(unit, c.found);
        kept_.insert(unit[0]);
        return true;
      }
    for (size_t i = 0; i < unit.size(); ++i)
      if (!Place(unit[i], checks[i])) return false;
    return true;
  }

  // The files this step wrote that the shipped tree no longer has (a level taken out of the
  // database, a lightmap page a recompile no longer makes): as written they go, and so does
  // their record; changed, they stay as their user's and one line says so. A compiled map that
  // is no longer shipped goes or stays with its pages; a page of a kept compiled map stays.
  void Withdraw(const std::set<std::string>& shipped) {
    std::map<std::string, std::vector<std::string>> units;  // the file named -> the unit's files
    for (const auto& [file, written] : record_) {
      if (shipped.count(file)) continue;
      const std::string map = fs::path(file).parent_path().generic_string() + ".bsp";
      const bool page = map != ".bsp" && (record_.count(map) || shipped.count(map));
      if (page && kept_.count(map)) continue;
      units[page && !shipped.count(map) ? map : file].push_back(file);
    }
    for (auto& [head, files] : units) {
      const bool changed =
          std::any_of(files.begin(), files.end(), [&](const std::string& f) { return Changed(f); });
      if (changed) {
        std::printf(
            "databuild: kept %s (changed since the data build wrote it): the shipped data no longer has it\n",
            (tree_ / head).c_str());
      } else {
        std::error_code ec;
        for (const std::string& file : files) {
          fs::remove(tree_ / file, ec);
          const fs::path folder = fs::path(file).parent_path();
          if (!folder.empty()) fs::remove(tree_ / folder, ec);  // only when it is empty now
          ++removed_;
        }
      }
      for (const std::string& file : files) record_.erase(file);
    }
  }
  int Removed() const { return removed_; }

 private:
  // Whether the data tree file differs from what this step recorded writing (a missing file
  // is no change).
  bool Changed(const std::string& file) const {
    const WrittenFile& written = record_.at(file);
    const auto stat = Stat(tree_ / file);
    if (!stat) return false;
    if (stat->size == written.size && stat->time == written.time) return false;
    return Md5OfFile(tree_ / file) != written.md5;
  }

  std::optional<Check> Inspect(const std::string& file) {
    Check check;
    const fs::path shippedPath = shipped_ / file, treePath = tree_ / file;
    const auto shippedStat = Stat(shippedPath);
    const auto entry = record_.find(file);
    const WrittenFile* written = entry == record_.end() ? nullptr : &entry->second;
    std::optional<std::string> shippedMd5;
    if (shippedStat && written && written->shippedSize == shippedStat->size &&
        written->shippedTime == shippedStat->time)
      shippedMd5 = written->md5;
    else if (shippedStat)
      shippedMd5 = Md5OfFile(shippedPath);
    if (!shippedMd5) {
      Fail("cannot read " + shippedPath.string());
      return std::nullopt;
    }
    check.shippedStat = *shippedStat;
    check.shippedMd5 = *shippedMd5;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(treePath, ec))) return check;
    const auto treeStat = Stat(treePath);
    std::optional<std::string> treeMd5;
    if (written && treeStat && treeStat->size == written->size && treeStat->time == written->time)
      treeMd5 = written->md5;
    else if (treeStat)
      treeMd5 = Md5OfFile(treePath);
    check.sameAsShipped = treeMd5 == check.shippedMd5;
    if ((written && treeMd5 == written->md5) || check.sameAsShipped)
      check.found = Found::AsWritten;
    else
      check.found = written ? Found::Changed : Found::Foreign;
    return check;
  }

  bool Place(const std::string& file, const Check& check) {
    const fs::path treePath = tree_ / file;
    if (check.found == Found::Missing || !check.sameAsShipped) {
      const auto bytes = rt::ReadFileBytes((shipped_ / file).string());
      if (!bytes || !WriteWhole(treePath, Text(*bytes))) return Fail("cannot write " + treePath.string());
      ++written_;
    }
    const auto treeStat = Stat(treePath);
    if (!treeStat) return Fail("cannot read " + treePath.string());
    record_[file] = WrittenFile{check.shippedMd5, treeStat->size, treeStat->time, check.shippedStat.size,
                                check.shippedStat.time};
    return true;
  }

  void Report(const std::vector<std::string>& unit, Found found) const {
    const fs::path head = tree_ / unit[0];
    std::string what = head.string();
    if (unit.size() > 1)
      what += " with its lightmaps in " + (tree_ / fs::path(unit[0]).replace_extension()).string();
    std::string why = found == Found::Changed
                          ? "changed since the data build wrote it"
                          : "differs from the shipped one and the data build did not write it";
    const auto missing =
        unit[0] == kLevelDatabase ? MissingLevels(shipped_ / unit[0], head) : std::vector<std::string>();
    if (!missing.empty())
      why += missing.size() == 1 ? "; it lacks the shipped level " : "; it lacks the shipped levels ";
    for (size_t i = 0; i < missing.size(); ++i) why += (i == 0 ? "" : ", ") + missing[i];
    std::printf("databuild: kept %s (%s): delete it and build the data again to get the shipped one\n",
                what.c_str(), why.c_str());
  }

  static bool Fail(const std::string& text) {
    std::fprintf(stderr, "databuild: %s\n", text.c_str());
    return false;
  }

  fs::path shipped_, tree_;
  WrittenRecord record_;
  std::set<std::string> kept_;  // heads of the units left to their user
  int written_ = 0, removed_ = 0;
};

}  // namespace

int InstallTree(const fs::path& shipped, const fs::path& tree, const fs::path& recordPath) {
  std::error_code ec;
  if (!fs::is_directory(shipped, ec)) {
    std::fprintf(stderr, "databuild: the shipped tree %s does not exist\n", shipped.c_str());
    return 1;
  }
  WrittenRecord record;
  if (const auto bytes = rt::ReadFileBytes(recordPath.string())) record = ParseRecord(Text(*bytes));
  Installer installer(shipped, tree, std::move(record));
  bool ok = true;
  std::set<std::string> shippedFiles;
  for (const auto& unit : Units(shipped)) {
    ok = installer.Install(unit) && ok;
    shippedFiles.insert(unit.begin(), unit.end());
  }
  if (ok) installer.Withdraw(shippedFiles);
  // Whatever was written is recorded, also after a failure.
  if (!WriteWhole(recordPath, FormatRecord(installer.Record()))) {
    std::fprintf(stderr, "databuild: cannot write %s\n", recordPath.c_str());
    return 1;
  }
  if (installer.Written() > 0)
    std::printf("databuild: %d file%s written into %s\n", installer.Written(),
                installer.Written() == 1 ? "" : "s", tree.c_str());
  if (installer.Removed() > 0)
    std::printf("databuild: %d file%s no longer shipped removed from %s\n", installer.Removed(),
                installer.Removed() == 1 ? "" : "s", tree.c_str());
  return ok ? 0 : 1;
}

}  // namespace databuild
