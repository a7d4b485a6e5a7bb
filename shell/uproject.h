// The project: an SXB source with a project file of the same path and the
// extension ".xbp" (INI). Holds the names of the files a build writes, the
// numbering and translation parameters, the library choices, the
// post-processing command and the three integration scripts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace uproject {

// The memory-base choices, as the Project tab shows them.
inline const std::array<const char*, 6> kMemBaseChoices = {"auto", "IV254", "Files(3)", "Files(2)", "Files(1)",
                                                           "Files(0)"};
constexpr int kMaxScriptLines = 20;

struct TScript {
  std::vector<std::string> Lines;
  bool Auto = false;
};

// Every key of the project file with the default a fresh project starts with.
struct TProject {
  std::string FileSXB, FileXBtxt, FileXB, FileMerge, FileVXRef, FileCharSet;
  bool BuildToken = true;
  bool BuildMerge = true;
  std::string LineStart = "100", LineInc = "10", LineGOSUB = "20000", LineSUB = "30000";
  std::string MemBase = "auto";
  bool TiBas = false;
  int32_t Verbose = 3;
  bool Debug = true;
  std::string Package, User;
  bool Standard = true;
  bool LCLink = false;
  std::string Command;
  bool Active = false;
  TScript IntLoad, IntRun, IntCompile;
};

// The file names a source path gives when the project file names none.
struct DerivedNames {
  std::string XBtxt, XB, Merge, VXRef, CharSet;
};
DerivedNames defaultFileNames(const std::string& sourcePath);

std::string projectFileFor(const std::string& sourcePath);  // ".xbp" beside the source

// Reads a project file; a missing file or key gives the default, and the
// Files keys default to the names derived from `sourcePath`. Files/SXB is
// kept as stored (empty when absent).
TProject loadProject(const std::string& projectFile, const std::string& sourcePath);

// The source a project file stands for: Files/SXB, else the project path
// with its extension replaced by ".SXB".
std::string sourceOfProject(const std::string& projectFile);

// The source that a file handed over by the desktop stands for: a project
// file its source (as File / Open resolves it, the default "<project>.SXB"
// also found as ".sxb"), a character set the source of the same name beside
// it; any other file is the source itself.
std::string sourceToOpen(const std::string& path);

// Writes the complete key set in the fixed order; keys and sections the
// program does not know are kept after them. Throws std::runtime_error when
// the file cannot be written.
void saveProject(const std::string& projectFile, const TProject& project);

// The memory-base text as the drop-down would show it: one of the choices,
// matched exactly, or empty.
std::string shownMemBase(const std::string& stored);

// Option texts of the tool chain, built as the Project tab's boxes say.
std::string translatorOptions(bool debug, bool standardLibrary, bool lcLink);
std::string tokenizerOptions(const std::string& memBase, bool tiBas);

// Post-processing placeholders, replaced in this order, letter case ignored.
struct PlaceholderValues {
  std::string sxb, xbt, xb, xbm, xbp, time, date;
};
std::string replacePlaceholders(const std::string& command, const PlaceholderValues& values);

}  // namespace uproject
