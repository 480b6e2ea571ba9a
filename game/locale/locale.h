// Locale texts: the table `locale` (category, key, one column per language) of the locale
// database, read for one language into one program-wide map from category + "_" + key to text.
//
// The database is opened read-only: a missing file, a missing table or a missing language column
// gives empty texts (and the log line), never a new file. Lookups are exact and case-sensitive.
// Lists split from a text (TLocaleArray) give "" for every index past their end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {

// A list of texts split from one locale text; indexes past the end read as "".
class TLocaleArray {
 public:
  TLocaleArray() = default;
  explicit TLocaleArray(std::vector<std::string> items) : items_(std::move(items)) {}
  const std::string& operator[](std::size_t index) const;
  std::size_t size() const { return items_.size(); }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

class TLocale {
 public:
  std::string language = "EN";  // column of the current language
  std::string path;             // folder of the database file, with its trailing "/"
  std::string database = "locale";

  // Replaces the text map with an empty one.
  void reset();
  // Opens path + database + ".db" read-only (once per program; a later call reopens it) and,
  // when it opened, calls Update. Without a database the map is emptied and the log line written.
  void Load();
  // Re-reads the table for `language` and writes the log line
  // Get("LOG_LOCALIZATIONDATABASE") + " '" + language + "' " + Get("LOG_LOADED").
  void Update();
  // The text of the key, or "" when it is missing.
  std::string Get(const std::string& key) const;
  // The key's text split at every separator (n separators give n + 1 parts, empty parts kept).
  void CreateArray(const std::string& key, TLocaleArray& array, const std::string& separator) const;
};

// Splits text at every occurrence of separator; an empty separator gives the whole text.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

// The game's locale texts.
extern TLocale LocaleTexts;

// The game's lists split from its locale texts ("ARRAY_ONOFF" and so on at "|").
extern TLocaleArray OnOffTexts, YesNoTexts, CameraModeTexts, MediaQualityTexts, MenuTexts, ShaderModeTexts;
// Splits the six lists from LocaleTexts in its current language.
void BuildLocaleArrays();

}  // namespace game
