// TI files kept on the host with a TIFILES or V9T9 header, taken apart into
// the fields of a file descriptor and their sectors, and put together again
// as TIFILES files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "disk/descriptor.h"

namespace disk {

struct FiadContent {
  FileDescriptor fields;  // the header's name (maybe empty) and fields; no clusters
  std::string data;       // exactly `fields.sectors` sectors
};

// The header fields and the sectors it announces; bytes after them are not
// part of the file. `label` names the file in the reasons.
std::optional<FiadContent> readFiadFile(std::string_view bytes, const std::string& label, std::string* why);
// The name a file gets on a disk: the one in its header, else the one
// derived from its host file name.
std::string tiNameFor(const FiadContent& content, const std::string& hostPath);
// A TIFILES file: the 128-byte header with the descriptor's fields and name,
// then the sectors.
std::string tifilesFile(const FileDescriptor& fd, std::string_view data);

}  // namespace disk
