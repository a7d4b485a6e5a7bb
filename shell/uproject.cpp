#include "shell/uproject.h"

#include <SimpleIni.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "common/fileutil.h"
#include "common/strutil.h"

namespace uproject {

namespace fs = std::filesystem;

namespace {

const char* const kScriptSections[] = {"IntLoad", "IntRun", "IntCompile"};

bool readBool(const CSimpleIniA& ini, const char* section, const char* key, bool fallback) {
  const char* value = ini.GetValue(section, key, nullptr);
  if (!value) return fallback;
  return value[0] == '1';
}

std::string readText(const CSimpleIniA& ini, const char* section, const char* key,
                     const std::string& fallback) {
  const char* value = ini.GetValue(section, key, nullptr);
  return value ? std::string(value) : fallback;
}

int32_t readInt(const CSimpleIniA& ini, const char* section, const char* key, int32_t fallback) {
  const char* value = ini.GetValue(section, key, nullptr);
  return value ? strutil::intOr(value, fallback) : fallback;
}

TScript READINTEGRATION(const CSimpleIniA& ini, const char* section) {
  TScript script;
  for (int i = 0; i < kMaxScriptLines; ++i) {
    std::string line = readText(ini, section, ("Line" + std::to_string(i)).c_str(), "");
    if (!line.empty()) script.Lines.push_back(line);
  }
  script.Auto = readBool(ini, section, "Auto", false);
  return script;
}

void SAVEINTEGRATION(CSimpleIniA& ini, const char* section, const TScript& script) {
  ini.Delete(section, nullptr);
  for (size_t i = 0; i < script.Lines.size() && i < static_cast<size_t>(kMaxScriptLines); ++i) {
    if (!script.Lines[i].empty())
      ini.SetValue(section, ("Line" + std::to_string(i)).c_str(), script.Lines[i].c_str());
  }
  ini.SetValue(section, "Auto", script.Auto ? "1" : "0");
}

// The folder a project file lies in, as an absolute path: names stored
// relative to it, and a folder the project was copied from, are told apart
// from it even for a bare name in the current folder.
std::string folderOf(const std::string& projectFile) {
  std::error_code ec;
  const fs::path file = fs::absolute(projectFile, ec);
  return ec ? fs::path(projectFile).parent_path().string() : file.lexically_normal().parent_path().string();
}

// Reads a project file into `ini`: only a regular file of sensible size, so a
// name that points at a pipe or a device cannot hang the caller. False, with
// `ini` empty, when there is no such file.
bool loadIni(const std::string& projectFile, CSimpleIniA& ini) {
  const std::optional<std::string> text = fileutil::readFile(projectFile);
  return text && ini.LoadData(text->data(), text->size()) >= 0;
}

// The folder an older project file (with absolute paths) was saved in, when
// the project now lies in another one: its source, of the project's own
// name, names another folder. Empty when the project did not move.
std::string movedFromFolder(const std::string& storedSource, const std::string& projectFile) {
  const std::string folder = folderOf(projectFile);
  const fs::path source = fs::path(storedSource).lexically_normal();
  if (folder.empty() || !source.is_absolute()) return "";
  if (source.stem() != fs::path(projectFile).stem()) return "";
  std::string old = source.parent_path().string();
  return fileutil::sameFile(old, folder) ? "" : old;
}

// A path as the project file stores it, as the file it names: inside the
// folder the project moved from, it follows the move; a relative one is
// read from the project's folder.
std::string resolveStored(const std::string& stored, const std::string& movedFrom, const std::string& folder) {
  return resolveInFolder(movedFrom.empty() ? stored : relativeToFolder(stored, movedFrom), folder);
}

const TScript& scriptOf(const TProject& p, int i) {
  return i == 0 ? p.IntLoad : i == 1 ? p.IntRun : p.IntCompile;
}

}  // namespace

DerivedNames defaultFileNames(const std::string& sourcePath) {
  std::string base = fileutil::dropFileExt(sourcePath);
  return {base + ".xb", base, base + "-M", base + ".vxr", base + ".cset"};
}

std::string resolveInFolder(const std::string& stored, const std::string& folder) {
  if (stored.empty() || folder.empty() || fs::path(stored).is_absolute()) return stored;
  return (fs::path(folder) / stored).lexically_normal().string();
}

std::string relativeToFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty() || !fs::path(path).is_absolute()) return path;
  fs::path normal = fs::path(path).lexically_normal();
  fs::path base = fs::absolute(fs::path(folder)).lexically_normal();
  fs::path rel = normal.lexically_relative(base);
  // Only what lies inside the project's folder moves with it; anything
  // else keeps its absolute path.
  if (rel.empty() || *rel.begin() == "..") return path;
  return rel.string();
}

std::string xbTextKeepingImport(const std::string& xbText, const std::string& importedXb) {
  if (importedXb.empty() || !fileutil::sameFile(xbText, importedXb)) return xbText;
  return fileutil::dropFileExt(xbText) + "-sxb.xb";
}

std::string projectFileFor(const std::string& sourcePath) {
  return fileutil::changeFileExt(sourcePath, ".xbp");
}

TProject loadProject(const std::string& projectFile, const std::string& sourcePath) {
  CSimpleIniA ini;
  loadIni(projectFile, ini);
  DerivedNames names = defaultFileNames(sourcePath);
  const std::string folder = folderOf(projectFile);
  // Older project files hold absolute paths. When their source names another
  // folder than the one the project file lies in, the folder was copied or
  // moved: paths inside the old folder follow it to the new one.
  const std::string movedFrom = movedFromFolder(readText(ini, "Files", "SXB", ""), projectFile);
  auto path = [&](const char* section, const char* key, const std::string& fallback) {
    // A name derived from the source's path is already where it belongs; a
    // project folder in front of it would name it twice (sub/sub/game.xb).
    const char* stored = ini.GetValue(section, key, nullptr);
    return stored ? resolveStored(stored, movedFrom, folder) : fallback;
  };
  TProject p;
  p.FileSXB = path("Files", "SXB", "");
  p.FileXBtxt = path("Files", "XBtxt", names.XBtxt);
  p.FileXB = path("Files", "XB", names.XB);
  p.FileMerge = path("Files", "Merge", names.Merge);
  p.FileVXRef = path("Files", "VXRef", names.VXRef);
  p.FileCharSet = path("Files", "CharSet", names.CharSet);
  p.FileDisk = path("Files", "Disk", "");
  p.FileAssembly = path("Files", "Assembly", "");
  p.AssemblyForm = assemblyForm(readText(ini, "Build", "AssemblyForm", "image"));
  p.BuildToken = readBool(ini, "Build", "Token", true);
  p.BuildMerge = readBool(ini, "Build", "Merge", true);
  p.BuildCheck = readBool(ini, "Build", "Check", true);
  p.LineStart = readText(ini, "Param", "LineStart", "100");
  p.LineInc = readText(ini, "Param", "LineInc", "10");
  p.LineGOSUB = readText(ini, "Param", "LineGOSUB", "20000");
  p.LineSUB = readText(ini, "Param", "LineSUB", "30000");
  p.MemBase = readText(ini, "Param", "MemBase", "auto");
  p.TiBas = readBool(ini, "Param", "TiBas", false);
  p.Verbose = readInt(ini, "Param", "Verbose", 3);
  p.Debug = readBool(ini, "Param", "Debug", true);
  p.Package = readText(ini, "Lib", "Package", "");
  p.User = path("Lib", "User", "");
  p.Standard = readBool(ini, "Lib", "Standard", true);
  p.LCLink = readBool(ini, "Lib", "LCLink", false);
  p.Command = readText(ini, "PostProc", "Command", "");
  p.Active = readBool(ini, "PostProc", "Active", false);
  p.IntLoad = READINTEGRATION(ini, "IntLoad");
  p.IntRun = READINTEGRATION(ini, "IntRun");
  p.IntCompile = READINTEGRATION(ini, "IntCompile");
  return p;
}

TProject withAbsolutePaths(TProject p) {
  for (std::string* name : {&p.FileSXB, &p.FileXBtxt, &p.FileXB, &p.FileMerge, &p.FileVXRef, &p.FileCharSet,
                            &p.FileDisk, &p.FileAssembly, &p.User})
    if (!name->empty()) *name = fs::absolute(*name).lexically_normal().string();
  return p;
}

std::string sourceOfProject(const std::string& projectFile) {
  CSimpleIniA ini;
  loadIni(projectFile, ini);
  const char* given = ini.GetValue("Files", "SXB", nullptr);
  if (!given) {
    // The project's own source, beside it; named relative to the working
    // folder like the project file itself. Its extension is ".SXB" as
    // written by older versions, or ".sxb" on a file system that tells
    // the two apart.
    const std::string upper = fileutil::changeFileExt(projectFile, ".SXB");
    const std::string lower = fileutil::changeFileExt(projectFile, ".sxb");
    return !fileutil::fileExists(upper) && fileutil::fileExists(lower) ? lower : upper;
  }
  return resolveStored(given, movedFromFolder(given, projectFile), folderOf(projectFile));
}

std::string sourceToOpen(const std::string& path) {
  const std::string ext = strutil::upper(fileutil::extractFileExt(path));
  std::string source;
  if (ext == ".XBP")
    source = sourceOfProject(path);
  else if (ext == ".CSET")
    source = fileutil::changeFileExt(path, ".sxb");
  else
    return path;
  if (!fileutil::fileExists(source)) {
    if (auto found = fileutil::findNoCase(fileutil::extractFilePath(source), fileutil::extractFileName(source)))
      source = *found;
  }
  return source;
}

void saveProject(const std::string& projectFile, const TProject& p) {
  // Start from the known keys in their fixed order, then carry over whatever
  // else the file held, so a save never loses a user's additions.
  CSimpleIniA ini;
  ini.SetSpaces(false);  // key=value, as other INI readers of the TI world expect
  auto text = [&](const char* section, const char* key, const std::string& value) {
    ini.SetValue(section, key, value.c_str());
  };
  auto flag = [&](const char* section, const char* key, bool value) {
    ini.SetValue(section, key, value ? "1" : "0");
  };
  // Paths inside the project's folder are stored relative to it, so that a
  // copied folder builds into itself.
  const std::string folder = folderOf(projectFile);
  auto path = [&](const char* section, const char* key, const std::string& value) {
    text(section, key, relativeToFolder(value, folder));
  };
  path("Files", "XBtxt", p.FileXBtxt);
  path("Files", "XB", p.FileXB);
  path("Files", "SXB", p.FileSXB);
  path("Files", "Merge", p.FileMerge);
  path("Files", "VXRef", p.FileVXRef);
  path("Files", "CharSet", p.FileCharSet);
  if (!p.FileDisk.empty()) path("Files", "Disk", p.FileDisk);
  if (!p.FileAssembly.empty()) path("Files", "Assembly", p.FileAssembly);
  flag("Build", "Token", p.BuildToken);
  flag("Build", "Merge", p.BuildMerge);
  if (!p.FileAssembly.empty()) text("Build", "AssemblyForm", assemblyForm(p.AssemblyForm));
  // Only a project that turned the check off says so: files of projects that
  // keep the default stay as older versions wrote them.
  if (!p.BuildCheck) flag("Build", "Check", false);
  text("Param", "LineStart", p.LineStart);
  text("Param", "LineInc", p.LineInc);
  text("Param", "LineGOSUB", p.LineGOSUB);
  text("Param", "LineSUB", p.LineSUB);
  text("Param", "MemBase", p.MemBase);
  flag("Param", "TiBas", p.TiBas);
  text("Param", "Verbose", std::to_string(p.Verbose));
  flag("Param", "Debug", p.Debug);
  text("Lib", "Package", p.Package);
  path("Lib", "User", p.User);
  flag("Lib", "Standard", p.Standard);
  flag("Lib", "LCLink", p.LCLink);
  text("PostProc", "Command", p.Command);
  flag("PostProc", "Active", p.Active);
  for (int i = 0; i < 3; ++i) SAVEINTEGRATION(ini, kScriptSections[i], scriptOf(p, i));

  CSimpleIniA old;
  if (loadIni(projectFile, old)) {
    CSimpleIniA::TNamesDepend sections;
    old.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
      bool script = false;
      for (const char* s : kScriptSections) script |= strutil::equalsNoCase(s, section.pItem);
      if (script) continue;  // scripts are rewritten as a whole
      CSimpleIniA::TNamesDepend keys;
      old.GetAllKeys(section.pItem, keys);
      keys.sort(CSimpleIniA::Entry::LoadOrder());
      for (const auto& key : keys) {
        if (ini.GetValue(section.pItem, key.pItem, nullptr)) continue;
        if (strutil::equalsNoCase(section.pItem, "Files") &&
            (strutil::equalsNoCase(key.pItem, "Disk") || strutil::equalsNoCase(key.pItem, "Assembly")))
          continue;  // an emptied disk or assembly field removes the key
        if (strutil::equalsNoCase(section.pItem, "Build") && strutil::equalsNoCase(key.pItem, "AssemblyForm"))
          continue;  // goes with the assembly field
        ini.SetValue(section.pItem, key.pItem, old.GetValue(section.pItem, key.pItem, ""));
      }
    }
  }
  std::string data;
  ini.Save(data);
  std::string why;
  if (!fileutil::writeFileIfChanged(projectFile, data, &why))
    throw std::runtime_error("Cannot write project file " + projectFile + ": " + why);
}

std::string assemblyForm(const std::string& stored) {
  for (const char* form : kAssemblyForms)
    if (strutil::equalsNoCase(stored, form)) return form;
  return "image";
}

std::string shownMemBase(const std::string& stored) {
  for (const char* choice : kMemBaseChoices)
    if (stored == choice) return stored;
  return {};
}

std::string translatorOptions(bool debug, bool standardLibrary, bool lcLink) {
  std::string options;
  if (debug) options += "-debug";
  if (standardLibrary) options += " -STDLIB ";
  if (lcLink) options += " -LCLINK ";
  return options;
}

std::string tokenizerOptions(const std::string& memBase, bool tiBas) {
  return "-mem=" + memBase + " " + (tiBas ? "-TiBas" : "");
}

std::string replacePlaceholders(const std::string& command, const PlaceholderValues& v) {
  std::string result = command;
  const std::pair<const char*, const std::string*> table[] = {
      {"%SXB%", &v.sxb}, {"%XBT%", &v.xbt},   {"%XB%", &v.xb},    {"%XBM%", &v.xbm},
      {"%XBP%", &v.xbp}, {"%TIME%", &v.time}, {"%DATE%", &v.date}};
  for (const auto& [placeholder, value] : table) {
    std::string key = placeholder;
    size_t from = 0;
    for (;;) {
      size_t at = strutil::upper(result).find(key, from);
      if (at == std::string::npos) break;
      result.replace(at, key.size(), *value);
      from = at + value->size();
    }
  }
  return result;
}

}  // namespace uproject
