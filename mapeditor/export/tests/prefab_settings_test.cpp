// Reading prefab settings files and prefab files into the prefab table.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "mapeditor/export/prefab_settings.h"
#include "mapeditor/export/tests/fixtures.h"

namespace editor::test {
namespace {

// Every test builds its own Reader, so the table and console lines start empty. Calls to Apply on
// one Reader share both.
struct Reader {
  Folders f;
  PrefabTable table;
  std::vector<std::string> console;
  // The sink captures this, so the Reader must stay in place for as long as the sink is in use.
  ConsoleFn Sink() {
    return [this](const std::string& line) { console.push_back(line); };
  }
  void Apply(const std::string& text) { ApplyPrefabSettings(text, f.prefab, table, Sink()); }
  bool Said(const std::string& line) const {
    return std::find(console.begin(), console.end(), line) != console.end();
  }
};

// The cases run on one Reader in turn, which also shows that a read clears the table: "door =
// wooden" must give "" although the case before it left "x#*****".
TEST(PrefabSettings, SettingLines) {
  Reader r;
  WriteFile(r.f.prefab + "wooden_X.map", "x\n");
  WriteFile(r.f.prefab + "wooden_Y.map", "y\n");
  // Serves "door=a=b": the value ends at the second equals sign, so the file looked for is
  // a_X.map.
  WriteFile(r.f.prefab + "a_X.map", "a\n");
  WriteFile(r.f.prefab + "arch.map", "// entity 0\r\n{\r\n}\r\n\xE4");
  // The said list is a lower bound. Further console lines do not fail a case, which is why
  // "door=wooden" can name the X file alone.
  struct Case {
    const char* line;
    std::string doorX;              // PREFAB_DOOR_X afterwards
    std::vector<std::string> said;  // console lines expected (in any order)
  };
  // Blanks and a CR around the line are dropped, but a blank before the equals sign spoils the
  // key, and keys are case-sensitive while file names are not. A path may contain ".." as long as
  // it ends inside the prefab folder; one that leaves it gives "0", as a missing file does.
  const Case cases[] = {
      {"door=wooden.map", "x#*****", {"Loading Prefab: wooden_X.map", "Loading Prefab: wooden_Y.map"}},
      {"door=wooden", "x#*****", {"Loading Prefab: wooden_X.map"}},
      {"  door=wooden\r", "x#*****", {}},
      {"door = wooden", "", {}},
      {"door=a=b", "a#*****", {}},
      {"door wooden", "", {}},
      {"Door=wooden", "", {}},
      {"door=", "0", {"ERROR: Loading " + r.f.prefab + "_X.map", "ERROR: Loading " + r.f.prefab + "_Y.map"}},
      {"door=WOODEN", "x#*****", {"Loading Prefab: WOODEN_X.map", "Loading Prefab: WOODEN_Y.map"}},
      {"door=../wooden", "0", {"ERROR: Loading " + r.f.prefab + "../wooden_X.map"}},
      {"door=sub/../wooden", "x#*****", {}},
      {"door=/etc/passwd", "0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without this, a line printed by an earlier case could satisfy Said for a later one.
    r.console.clear();
    r.Apply(c.line);
    EXPECT_EQ(r.table.PREFAB_DOOR_X, c.doorX);
    for (const std::string& s : c.said) EXPECT_TRUE(r.Said(s)) << s;
  }
}

// A door value gets _X and _Y added, so even an empty one names files and reports errors. A block
// value gets no suffix, so an empty one names nothing and gives "0" without a message.
TEST(PrefabSettings, EmptyValueOfAKeyWithoutSuffixIsSilent) {
  Reader r;
  r.Apply("block=");
  EXPECT_EQ(r.table.PREFAB_BLOCK, "0");
  EXPECT_TRUE(r.console.empty());
}

TEST(PrefabSettings, CustomKeys) {
  Reader r;
  // The lone E4 byte is not valid UTF-8 while C3 A4 is, so a reader that decoded the text in
  // either direction would change the bytes and fail the comparison.
  const std::string arch = "// entity 0\r\n{\r\n\"k\" \"\xE4 \xC3\xA4\"\r\n}\r\n";
  WriteFile(r.f.prefab + "arch.map", arch);
  // The message says #1 for custom12, so its number is not the key's number.
  r.Apply("custom12=arch.map");
  EXPECT_EQ(r.table.PREFAB_CUSTOM[12], arch);  // whole bytes, CR LF and high bytes kept
  EXPECT_EQ(r.table.PREFAB_CUSTOMS, 12);
  EXPECT_TRUE(r.Said("Loading Custom Prefab #1: arch.map"));

  // A key without a number fills slot 0, and PREFAB_CUSTOMS falls from 12 to 0.
  r.Apply("custom=arch");
  EXPECT_EQ(r.table.PREFAB_CUSTOM[0], arch);
  EXPECT_EQ(r.table.PREFAB_CUSTOMS, 0);

  r.Apply("custom1=arch\ncustom3=arch\ncustom2=arch\n");
  EXPECT_EQ(r.table.PREFAB_CUSTOMS, 2);  // the last key read, not the largest
  EXPECT_EQ(r.table.PREFAB_CUSTOM[3], arch);
}

TEST(PrefabSettings, CustomNumbersOutsideTheTableAreRefused) {
  // 999 is the first number past the limit, the eleven-digit one overflows 32 bits and the last
  // overflows 64 bits, so parsing must not wrap round into the table.
  for (const char* key :
       {"custom999", "custom-1", "custom99999999999", "custom123456789012345678901234567890"}) {
    SCOPED_TRACE(key);
    Reader r;
    WriteFile(r.f.prefab + "arch.map", "a");
    // The valid custom4 comes first, so a refused key must leave PREFAB_CUSTOMS at 4 and exactly
    // one slot filled.
    r.Apply("custom4=arch\n" + std::string(key) + "=arch\n");
    EXPECT_EQ(r.table.PREFAB_CUSTOMS, 4);
    EXPECT_TRUE(r.Said("ERROR: Custom prefab number out of range (0 to 998): " + std::string(key)));
    EXPECT_EQ(std::count_if(r.table.PREFAB_CUSTOM.begin(), r.table.PREFAB_CUSTOM.end(),
                            [](const std::string& s) { return !s.empty(); }),
              1);
  }
}

TEST(PrefabSettings, EachReadStartsFromAnEmptyTable) {
  Reader r;
  WriteFile(r.f.prefab + "well.map", "w");
  WriteFile(r.f.prefab + "arch.map", "a");
  WriteFile(r.f.prefab + "a.ini", "well=well\ncustom5=arch\n");
  WriteFile(r.f.prefab + "b.ini", "custom6=arch\n");
  ASSERT_TRUE(LoadPrefabSettings(r.f.prefab + "a.ini", r.f.prefab, r.table, r.Sink()));
  EXPECT_EQ(r.table.PREFAB_WELL, "w#*****");
  ASSERT_TRUE(LoadPrefabSettings(r.f.prefab + "b.ini", r.f.prefab, r.table, r.Sink()));
  EXPECT_EQ(r.table.PREFAB_WELL, "");
  EXPECT_EQ(r.table.PREFAB_CUSTOM[5], "");
  EXPECT_EQ(r.table.PREFAB_CUSTOMS, 6);
  EXPECT_TRUE(r.Said("-----= PARSING b.ini PREFABS =-----"));
  // A missing file returns false and still clears the table: PREFAB_CUSTOMS goes from 6 to 0.
  EXPECT_FALSE(LoadPrefabSettings(r.f.prefab + "missing.ini", r.f.prefab, r.table, r.Sink()));
  EXPECT_EQ(r.table.PREFAB_CUSTOMS, 0);
}

TEST(PrefabSettings, NamesAreFoundWhateverTheirCase) {
  // A settings file chosen or stored in another case than the file's, naming prefab files in
  // yet another case: everything is found.
  Reader r;
  WriteFile(r.f.prefab + "Castle.ini", "door=Doors/Oak\nwell=WELL.map\n");
  WriteFile(r.f.prefab + "doors/OAK_X.map", "x\n");
  WriteFile(r.f.prefab + "doors/oak_Y.map", "y\n");
  WriteFile(r.f.prefab + "Well.map", "w\n");
  for (const std::string name : {"Castle.ini", "castle.ini", "CASTLE.INI"}) {
    SCOPED_TRACE(name);
    r.console.clear();
    ASSERT_TRUE(LoadPrefabSettings(r.f.prefab + name, r.f.prefab, r.table, r.Sink()));
    EXPECT_EQ(r.table.PREFAB_DOOR_X, "x#*****");
    EXPECT_EQ(r.table.PREFAB_DOOR_Y, "y#*****");
    EXPECT_EQ(r.table.PREFAB_WELL, "w#*****");
    // The heading repeats the name as it was passed, not as the file is stored.
    EXPECT_TRUE(r.Said("-----= PARSING " + name + " PREFABS =-----"));
  }
}

TEST(PrefabFile, JoinedForms) {
  // Lines are trimmed, each is closed with # and ***** ends the text. A final line break adds no
  // line, yet an empty file counts as one empty line. In the last case the second break closes an
  // empty line, hence ##.
  const std::pair<std::string, std::string> cases[] = {
      {"one\ntwo\nthree", "one#two#three#*****"},
      {"one\ntwo\nthree\n", "one#two#three#*****"},
      {"one\r\ntwo\r\nthree\r\n", "one#two#three#*****"},
      {"  a  \n", "a#*****"},
      {"", "#*****"},
      {"\t\"k\" \"v\" \x01\n\n", "\"k\" \"v\"##*****"},
  };
  for (const auto& [bytes, joined] : cases) EXPECT_EQ(JoinPrefabLines(bytes), joined) << bytes;
}

TEST(PrefabFile, MissingNamedAndNonRegularFiles) {
  Reader r;
  EXPECT_EQ(LoadPrefabFile(r.f.prefab + "nothing", false, r.f.prefab, r.Sink()), "0");
  EXPECT_TRUE(r.Said("ERROR: Loading " + r.f.prefab + "nothing.map"));
  EXPECT_EQ(LoadPrefabFile(r.f.prefab, false, r.f.prefab, r.Sink()), "0");  // no name: silent
  // Opening a FIFO for reading normally waits for a writer, so a loader that opened it like a
  // plain file would hang the test here.
  ASSERT_EQ(mkfifo((r.f.prefab + "pipe.map").c_str(), 0600), 0);
  EXPECT_EQ(LoadPrefabFile(r.f.prefab + "pipe", true, r.f.prefab, r.Sink()), "0");  // does not block
  std::filesystem::create_directories(r.f.prefab + "dir.map");
  EXPECT_EQ(LoadPrefabFile(r.f.prefab + "dir", false, r.f.prefab, r.Sink()), "0");
  WriteFile(r.f.prefab + "sub/piece.map", "p");
  EXPECT_EQ(LoadPrefabFile(r.f.prefab + "sub/piece", false, r.f.prefab, r.Sink()), "p#*****");
}

}  // namespace
}  // namespace editor::test
