// The data builder: makes the shipped data tree from the sources under data/ (SQL text, the
// font recipe) and from its own procedural pictures and models, and installs it into the data
// tree without overwriting what the tree's user changed there.
//
//   databuild sql <file.sql> <file.db>
//   databuild fonts <recipe> <fonts folder>
//   databuild pictures <data root>
//   databuild models <data root>
//   databuild install <shipped tree> <data tree> <record file>
#include <cstdio>
#include <string>

#include "tools/databuild/steps.h"

int main(int argc, char** argv) {
  const std::string step = argc > 1 ? argv[1] : "";
  if (step == "sql" && argc == 4) return databuild::BuildDatabase(argv[2], argv[3]);
  if (step == "fonts" && argc == 4) return databuild::CopyFonts(argv[2], argv[3]);
  if (step == "pictures" && argc == 3) return databuild::BuildPictures(argv[2]);
  if (step == "models" && argc == 3) return databuild::BuildModels(argv[2]);
  if (step == "install" && argc == 5) return databuild::InstallTree(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: databuild sql <file.sql> <file.db> | fonts <recipe> <folder> | pictures <data root> | "
               "models <data root> | install <shipped tree> <data tree> <record file>\n");
  return 2;
}
