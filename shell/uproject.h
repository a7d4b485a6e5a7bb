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

// The assembly output forms, as the Project tab shows them and Ovra's -F takes them.
inline const std::array<const char*, 4> kAssemblyForms = {"image", "cart", "bin", "xb"};
// The stored form when it is one of the choices (any letter case), else "image".
std::string assemblyForm(const std::string& stored);

// The memory-base choices, as the Project tab shows them.
inline const std::array<const char*, 6> kMemBaseChoices = {"auto",     "IV254",    "Files(3)",
                                                           "Files(2)", "Files(1)", "Files(0)"};
constexpr int kMaxScriptLines = 20;

struct TScript {
  bool operator==(const TScript&) const = default;
  std::vector<std::string> Lines;
  bool Auto = false;
};

// Every key of the project file with the default a fresh project starts with.
struct TProject {
  bool operator==(const TProject&) const = default;
  std::string FileSXB, FileXBtxt, FileXB, FileMerge, FileVXRef, FileCharSet;
  // Optional disk image (Files/Disk) that a build also puts the program on;
  // empty for none, and then the key is not written.
  std::string FileDisk;
  // Optional assembly source (Files/Assembly) that a build assembles with
  // Ovra into the form AssemblyForm (Build/AssemblyForm: "image", "cart",
  // "bin" or "xb"); both keys are written only when a source is named.
  std::string FileAssembly;
  std::string AssemblyForm = "image";
  bool BuildToken = true;
  bool BuildMerge = true;
  bool BuildCheck = true;  // the XB check between translating and tokenizing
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

// Paths in a project file: relative ones are relative to the project's own
// folder; absolute ones (older files, or outside the folder) stay absolute.
std::string resolveInFolder(const std::string& stored, const std::string& folder);
std::string relativeToFolder(const std::string& path, const std::string& folder);

// The XB text file of a project whose source was imported from the numbered
// XB file `importedXb`: `xbText`, unless a build would then overwrite the
// imported file; then "<name>-sxb.xb" beside it.
std::string xbTextKeepingImport(const std::string& xbText, const std::string& importedXb);

std::string projectFileFor(const std::string& sourcePath);  // ".xbp" beside the source

// Reads a project file; a missing file or key gives the default, and the
// Files keys default to the names derived from `sourcePath`. Files/SXB is
// empty when absent. The Files paths and the user library come back
// resolved against the project's folder.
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
// program does not know are kept after them. Paths inside the project's
// folder are written relative to it. Throws std::runtime_error when
// the file cannot be written. A file that already holds the same text is
// left alone.
void saveProject(const std::string& projectFile, const TProject& project);
// The project with its file names made absolute. A relative name in a saved
// project is read from the project's folder; names the command line took
// relative to the working folder are made absolute before they are saved.
TProject withAbsolutePaths(TProject project);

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
