/*
 * Reads one language column of an SQLite table into a map and serves texts and split lists from
 * it. Load opens the database and hands over to Update, which refills the map and logs. The map
 * and the connection are shared by all TLocale objects, while language and path belong to each
 * object. After changing the language, call Update and then BuildLocaleArrays, because the lists
 * are copies.
 */
#include "game/locale/locale.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <map>
#include <memory>

#include "game/core/log.h"
#include "runtime/core/text.h"

namespace game {

TLocale LocaleTexts;
TLocaleArray OnOffTexts, YesNoTexts, CameraModeTexts, MediaQualityTexts, MenuTexts, ShaderModeTexts;

namespace {

// Program-wide state shared by every TLocale.
std::map<std::string, std::string>& TextMap() {
  static std::map<std::string, std::string> map;
  return map;
}

std::unique_ptr<SQLite::Database>& Connection() {
  // Null means that no database is open, and Update then only empties the map and logs.
  static std::unique_ptr<SQLite::Database> connection;
  return connection;
}

}  // namespace

const std::string& TLocaleArray::operator[](std::size_t index) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string empty;
  return index < items_.size() ? items_[index] : empty;
}

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
  const std::vector<std::string_view> parts = rt::Split(text, separator);
  // The parts are views, so they are copied into strings of their own.
  return std::vector<std::string>(parts.begin(), parts.end());
}

void TLocale::reset() { TextMap() = {}; }

void TLocale::Load() {
  // The old connection goes first: after a failed open there is none, rather than the previous
  // database.
  Connection().reset();
  try {
    Connection() = std::make_unique<SQLite::Database>(path + database + ".db", SQLite::OPEN_READONLY);
  } catch (const SQLite::Exception&) {
    Connection().reset();
  }
  Update();
}

void TLocale::Update() {
  reset();
  if (Connection()) {
    try {
      SQLite::Statement query(*Connection(), "SELECT * from locale");
      // A column that is not found stays at -1 and reads as "", so an unknown language gives keys
      // with empty texts.
      int categoryColumn = -1, keyColumn = -1, textColumn = -1;
      for (int i = 0; i < query.getColumnCount(); ++i) {
        const std::string name = query.getColumnName(i);
        if (name == "category") categoryColumn = i;
        if (name == "key") keyColumn = i;
        if (name == language) textColumn = i;
      }
      auto read = [&query](int column) -> std::string {
        if (column < 0) return std::string();
        const SQLite::Column cell = query.getColumn(column);
        return cell.isNull() ? std::string() : cell.getString();
      };
      while (query.executeStep()) TextMap()[read(categoryColumn) + "_" + read(keyColumn)] = read(textColumn);
    } catch (const SQLite::Exception&) {
      // No table (or an unreadable one): the texts stay empty.
      reset();
    }
  }
  // Looked up after the refill, so the line is in the new language, or just " 'EN' " when the map
  // is empty.
  WriteLog(Get("LOG_LOCALIZATIONDATABASE") + " '" + language + "' " + Get("LOG_LOADED"));
}

std::string TLocale::Get(const std::string& key) const {
  const auto found = TextMap().find(key);
  return found == TextMap().end() ? std::string() : found->second;
}

void TLocale::CreateArray(const std::string& key, TLocaleArray& array, const std::string& separator) const {
  array = TLocaleArray(SplitText(Get(key), separator));
}

void BuildLocaleArrays() {
  LocaleTexts.CreateArray("ARRAY_ONOFF", OnOffTexts, "|");
  LocaleTexts.CreateArray("ARRAY_YESNO", YesNoTexts, "|");
  LocaleTexts.CreateArray("ARRAY_CAMERAMODE", CameraModeTexts, "|");
  LocaleTexts.CreateArray("ARRAY_MEDIAQUALITY", MediaQualityTexts, "|");
  LocaleTexts.CreateArray("ARRAY_MENU", MenuTexts, "|");
  LocaleTexts.CreateArray("ARRAY_SHADERMODE", ShaderModeTexts, "|");
}

}  // namespace game
