/*
 * Runs TLocale against small SQLite files built in a scratch folder and checks the texts, the
 * split lists and the last log line. Each test writes its rows, or none, then calls Load and reads
 * back through Get or CreateArray. The text map and the connection outlive a test because they are
 * program-wide, so it is the Load in each test that replaces what the previous one left.
 */
#include "game/locale/locale.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/globals.h"
#include "game/core/log.h"

namespace game {
namespace {

// The log file's lines after the title line.
std::vector<std::string> LogLines() {
  // Binary mode keeps any carriage return in the data, and the loop strips it, so the lines
  // compare equal with either line ending.
  std::ifstream in(LogFileName, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> lines;
  std::string text = all.str(), line;
  std::istringstream split(text);
  while (std::getline(split, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// Each test begins with an empty "loc" folder in the working directory, so no database of an
// earlier test can be opened by mistake.
class LocaleTest : public testing::Test {
 protected:
  void SetUp() override {
    LogEcho = 0;
    OpenLogFile();
    std::filesystem::remove_all("loc");
    std::filesystem::create_directories("loc");
    locale_.path = "loc/";
    locale_.language = "EN";
  }

  // A locale database with the given rows (category, key, EN, DE; nullptr is NULL).
  void MakeDatabase(const std::vector<std::vector<const char*>>& rows) {
    // A local connection: it closes on return, before the test opens the same file read-only
    // through Load.
    SQLite::Database db("loc/locale.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE locale (category TEXT, key TEXT, EN TEXT, DE TEXT)");
    SQLite::Statement insert(db, "INSERT INTO locale VALUES (?, ?, ?, ?)");
    for (const auto& row : rows) {
      for (int i = 0; i < 4; ++i) {
        // Parameters count from 1, and bind without a value stores NULL.
        if (row[i] == nullptr)
          insert.bind(i + 1);
        else
          insert.bind(i + 1, row[i]);
      }
      insert.exec();
      // A statement that has run must be reset before new values can be bound to it.
      insert.reset();
    }
  }

  TLocale locale_;
};

// One Load opens the file, and each switch then needs only Update on the open connection. EN comes
// again at the end to show that the empty FR texts do not stick.
TEST_F(LocaleTest, LanguageSwitchReadsTheNamedColumn) {
  MakeDatabase({{"LOG", "LOADED", "loaded", "geladen"},
                {"LOG", "LOCALIZATIONDATABASE", "Localization", "Lokalisierung"},
                {"MENU", "LAUNCH", "Launch", nullptr},
                {"TEST", "TEST", "Fünf Öfen", "Größe ü"}});
  struct Case {
    const char* language;
    const char* loaded;
    const char* launch;
    const char* test;
    const char* logLine;
  };
  const Case cases[] = {
      {"EN", "loaded", "Launch", "Fünf Öfen", "Localization 'EN' loaded"},
      {"DE", "geladen", "", "Größe ü", "Lokalisierung 'DE' geladen"},  // NULL cell reads ""
      {"FR", "", "", "", " 'FR' "},                                    // no such column
      {"EN", "loaded", "Launch", "Fünf Öfen", "Localization 'EN' loaded"},
  };
  locale_.Load();
  for (const Case& c : cases) {
    locale_.language = c.language;
    locale_.Update();
    EXPECT_EQ(locale_.Get("LOG_LOADED"), c.loaded) << c.language;
    EXPECT_EQ(locale_.Get("MENU_LAUNCH"), c.launch) << c.language;
    EXPECT_EQ(locale_.Get("TEST_TEST"), c.test) << c.language;
    ASSERT_FALSE(LogLines().empty());
    EXPECT_EQ(LogLines().back(), c.logLine) << c.language;
  }
}

// Both rows form the key LOG_LOADED, and the row inserted last is read last and overwrites the
// first. "LOG" alone finds nothing, since a key always holds the category, "_" and the key.
TEST_F(LocaleTest, KeysAreCaseSensitiveAndLaterDuplicatesWin) {
  MakeDatabase({{"LOG", "LOADED", "first", "erste"}, {"LOG", "LOADED", "second", "zweite"}});
  locale_.Load();
  EXPECT_EQ(locale_.Get("LOG_LOADED"), "second");
  EXPECT_EQ(locale_.Get("log_loaded"), "");
  EXPECT_EQ(locale_.Get("LOG_Loaded"), "");
  EXPECT_EQ(locale_.Get("LOG"), "");
  // Every TLocale reads the same program-wide map.
  EXPECT_EQ(TLocale().Get("LOG_LOADED"), "second");
}

// n separators give n + 1 parts, so "|a|" has three, two of them empty. A missing key reads as "",
// which splits into one empty item, the same as an empty text.
TEST_F(LocaleTest, ArraysSplitAtEverySeparatorAndReadEmptyPastTheirEnd) {
  MakeDatabase({{"ARRAY", "TWO", "a|b", ""},
                {"ARRAY", "ONE", "a", ""},
                {"ARRAY", "EMPTY", "", ""},
                {"ARRAY", "GAP", "a||b", ""},
                {"ARRAY", "EDGES", "|a|", ""},
                {"ARRAY", "WIDE", "a::b", ""}});
  locale_.Load();
  struct Case {
    const char* key;
    const char* separator;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"ARRAY_TWO", "|", {"a", "b"}},     {"ARRAY_ONE", "|", {"a"}},           {"ARRAY_EMPTY", "|", {""}},
      {"ARRAY_GAP", "|", {"a", "", "b"}}, {"ARRAY_EDGES", "|", {"", "a", ""}}, {"ARRAY_MISSING", "|", {""}},
      {"ARRAY_WIDE", "::", {"a", "b"}},
  };
  for (const Case& c : cases) {
    TLocaleArray array;
    locale_.CreateArray(c.key, array, c.separator);
    EXPECT_EQ(array.Items(), c.parts) << c.key;
    // The first index past the end; 999 below is far past it.
    EXPECT_EQ(array[c.parts.size()], "") << c.key;
    EXPECT_EQ(array[999], "") << c.key;
  }
}

// The read-only open has no create flag, so it fails on a missing file instead of making one. Load
// still goes through Update, hence the log line with both texts empty.
TEST_F(LocaleTest, MissingFileGivesEmptyTextsAndCreatesNothing) {
  locale_.Load();
  EXPECT_EQ(locale_.Get("LOG_LOADED"), "");
  EXPECT_FALSE(std::filesystem::exists("loc/locale.db"));
  ASSERT_FALSE(LogLines().empty());
  EXPECT_EQ(LogLines().back(), " 'EN' ");
  // A language switch without a database reads nothing and still logs.
  locale_.language = "DE";
  locale_.Update();
  EXPECT_EQ(LogLines().back(), " 'DE' ");
}

// Both files exist but cannot serve the query, and both must end like a missing file: no texts and
// a log line.
TEST_F(LocaleTest, DatabaseWithoutTableOrWithGarbageGivesEmptyTexts) {
  {
    SQLite::Database db("loc/locale.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The open succeeds here and the SELECT fails. The inner block closes this connection before
    // Load.
    db.exec("CREATE TABLE other (x TEXT)");
  }
  locale_.Load();
  EXPECT_EQ(locale_.Get("LOG_LOADED"), "");
  EXPECT_EQ(LogLines().back(), " 'EN' ");

  std::filesystem::remove("loc/locale.db");
  // SQLite does not check the content until it first reads the file, so the error may come from
  // the query and not from the open.
  std::ofstream("loc/locale.db") << "this is not a database";
  locale_.Load();
  EXPECT_EQ(locale_.Get("LOG_LOADED"), "");
  EXPECT_EQ(LogLines().back(), " 'EN' ");
}

// The second Load closes the working connection, fails to open the new path and still empties the
// map, so no text of the first database remains.
TEST_F(LocaleTest, ReloadReplacesTheTextsOfAnEarlierDatabase) {
  MakeDatabase({{"LOG", "LOADED", "loaded", "geladen"}});
  locale_.Load();
  ASSERT_EQ(locale_.Get("LOG_LOADED"), "loaded");
  locale_.path = "elsewhere/";
  locale_.Load();
  EXPECT_EQ(locale_.Get("LOG_LOADED"), "");
}

}  // namespace
}  // namespace game
