// TI file and volume names: 1 to 10 printable characters without blanks and
// without the period, which separates device and file in "DSK1.NAME". On the
// disk a name is padded with blanks to 10 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace disk {

constexpr size_t kNameLength = 10;

// The name in upper case, checked; nullopt with a reason when it breaks a rule.
std::optional<std::string> checkedTiName(std::string_view name, std::string* why);
// The name a host file gets on a disk when its header carries none: the file
// name without folder and extension, in upper case, cut to 10 characters.
std::string tiNameFromHostFile(const std::string& path);
// A host file name for a TI name taken from a disk: characters a host path
// would read as a folder or hidden file become '_', so the name stays inside
// the folder it is written to.
std::string hostFileName(std::string_view tiName);

// 10 bytes, blank-padded, as sector 0 and file descriptors hold names.
std::string paddedName(std::string_view name);
// The name in 10 padded bytes: up to the first NUL, without trailing blanks.
std::string unpaddedName(std::string_view padded);
// True when the first byte is a visible character and the others are
// printable ASCII: a descriptor sector holds a name there.
bool looksLikeName(std::string_view padded);

}  // namespace disk
