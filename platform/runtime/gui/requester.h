// Message boxes, yes/no questions and file requesters behind one interface, so that program
// logic that asks the user can be tested with scripted answers.
//
// The free functions ask the current requester: the Qt one unless SetRequester installed
// another. File filters are "description:ext,ext" groups joined by ";" (a bare "png" or
// "tga,png" is a group without description; "*" or an empty filter takes every file).
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace rt {

class Requester {
 public:
  virtual ~Requester() = default;
  virtual void Notify(const std::string& text, bool serious) = 0;
  // 1 for yes, 0 for no.
  virtual int Confirm(const std::string& text, bool serious) = 0;
  // The chosen path; empty when cancelled. save asks for a file to write; path is the folder
  // or the file proposed.
  virtual std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                                  const std::string& path) = 0;
};

// The program's title, the caption of the Qt requester's boxes.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// nullptr restores the Qt requester.
void SetRequester(Requester* requester);
Requester& CurrentRequester();

void Notify(const std::string& text, bool serious = false);
int Confirm(const std::string& text, bool serious = false);
std::string RequestFile(const std::string& title, const std::string& filter = "", bool save = false,
                        const std::string& path = "");

// A filter in Qt's form: "Textures (*.tga *.jpg *.png)" groups joined by ";;".
std::string QtFileFilter(const std::string& filter);

// Answers from a script, and a record of every question asked. A question beyond the script is
// answered no (file requests: cancelled) and counted in Unscripted().
class ScriptedRequester : public Requester {
 public:
  struct Asked {
    enum Kind { NOTIFY, CONFIRM, FILE } kind;
    std::string text;  // the message, or the file requester's title
    bool serious = false;
    std::string filter;
    bool save = false;
    std::string path;
  };

  void AnswerConfirm(int answer) { confirms_.push_back(answer); }
  void AnswerFile(const std::string& path) { files_.push_back(path); }

  void Notify(const std::string& text, bool serious) override;
  int Confirm(const std::string& text, bool serious) override;
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& path) override;

  const std::vector<Asked>& AskedSoFar() const { return asked_; }
  int Unscripted() const { return unscripted_; }

 private:
  std::deque<int> confirms_;
  std::deque<std::string> files_;
  std::vector<Asked> asked_;
  int unscripted_ = 0;
};

}  // namespace rt
