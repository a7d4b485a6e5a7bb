/*
 * Reads the INI configuration with SimpleIni. A missing or unreadable file leaves the Config empty
 * except for its path. Each value, and each SUBSTITUTE name, is cut to 255 characters.
 */
#include "config.h"

#define SI_NO_CONVERSION  // plain bytes: names and values are used as written
#define SI_IMPLEMENTATION  // the template code lives in the header
#include <SimpleIni.h>

#include "paths.h"

namespace ovra {

namespace {
std::string cut(const char* v) {
  std::string s = v ? v : "";
  return s.size() > 255 ? s.substr(0, 255) : s;
}
}  // namespace

Config loadConfig(const std::string& path) {
  Config c;
  c.path = path;
  CSimpleIniA ini;
  ini.SetUnicode(false);
  // Multi-key mode keeps every SUBSTITUTE line, even when a name repeats.
  ini.SetMultiKey(true);
  if (ini.LoadFile(path.c_str()) < 0) return c;
  c.extensions = cut(ini.GetValue("CONFIG", "EXTENSIONS", ""));
  c.include = cut(ini.GetValue("CONFIG", "INCLUDE", ""));
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys("SUBSTITUTE", keys);
  // Sorting by LoadOrder keeps the names, and below them each name's values, in the order of the
  // file.
  keys.sort(CSimpleIniA::Entry::LoadOrder());
  for (const auto& k : keys) {
    CSimpleIniA::TNamesDepend values;
    ini.GetAllValues("SUBSTITUTE", k.pItem, values);
    values.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& v : values) c.substitutes.emplace_back(cut(k.pItem), cut(v.pItem));
  }
  return c;
}

std::string configPathFor(const std::string& executable) { return replaceExtension(executable, ".ini"); }

}  // namespace ovra
