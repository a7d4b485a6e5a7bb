/*
 * Checks, converts and pads TI names. checkedTiName upper-cases a name and applies the naming
 * rules. tiNameFromHostFile and hostFileName map between host file names and TI names. paddedName
 * and unpaddedName convert to and from the 10-byte field, and looksLikeName tests whether bytes
 * could be such a field.
 */
#include "disk/tiname.h"

#include <algorithm>
#include <cstdint>

#include "common/fileutil.h"
#include "common/strutil.h"

namespace disk {

namespace {

// Only printable ASCII above the blank and below 0x7F passes, and the period is excluded.
bool allowedInName(char c) {
  return c > ' ' && c < 0x7F && c != '.';
}

}  // namespace

std::optional<std::string> checkedTiName(std::string_view name, std::string* why) {
  std::string upper = strutil::upper(name);
  std::string problem;
  // Emptiness and length are judged on the upper-cased text.
  if (upper.empty()) {
    problem = "a TI file name cannot be empty";
  } else if (upper.size() > kNameLength) {
    problem = "\"" + upper + "\" is longer than 10 characters";
  } else {
    for (char c : upper) {
      if (allowedInName(c)) continue;
      // Any refused character other than a blank or a period is reported as a control character.
      problem = "\"" + upper + "\" holds " +
                (c == ' '   ? std::string("a blank")
                 : c == '.' ? std::string("a period")
                            : "a control character") +
                ", which a TI file name cannot hold";
      // Only the first offending character is reported.
      break;
    }
  }
  if (!problem.empty()) {
    // `why` may be null; the refusal is still returned.
    if (why) *why = problem;
    return std::nullopt;
  }
  return upper;
}

std::string tiNameFromHostFile(const std::string& path) {
  // The folder and extension are dropped before cutting, so "averylongprogramname" gives
  // "AVERYLONGP".
  return strutil::upper(fileutil::dropFileExt(fileutil::extractFileName(path))).substr(0, kNameLength);
}

std::string hostFileName(std::string_view tiName) {
  std::string name(tiName);
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<uint8_t>(c) < ' ') c = '_';
  // A leading '_' turns ".." into "_.." and an empty name into "_".
  if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
  return name;
}

std::string paddedName(std::string_view name) {
  // Longer names are cut to 10 before padding.
  std::string padded(name.substr(0, kNameLength));
  padded.resize(kNameLength, ' ');
  return padded;
}

// With no NUL, find returns npos and the min keeps 10 bytes; "AB \0CD    " is cut to "AB " and
// then trimmed to "AB".
std::string unpaddedName(std::string_view padded) {
  // Host tools fill the name with NULs where the disk has blanks.
  std::string name(padded.substr(0, std::min(kNameLength, padded.find('\0'))));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool looksLikeName(std::string_view padded) {
  // Fewer than 10 bytes never count as a name.
  if (padded.size() < kNameLength) return false;
  // Only the first byte must be visible; later bytes may be blanks, so "LOAD      " passes and ten
  // blanks fail.
  if (padded[0] <= ' ' || padded[0] >= 0x7F) return false;
  for (size_t i = 1; i < kNameLength; ++i)
    if (padded[i] < ' ' || padded[i] >= 0x7F) return false;
  return true;
}

}  // namespace disk
