/*
 * Guards for file arguments. requireInput throws FileError when a non-empty path cannot serve as
 * input, and requireInputIfPresent does so only for paths that exist. refuseClobbering throws
 * before anything is written when an output is also an input or two outputs are one file.
 */
#include "cli/file_checks.h"

#include <filesystem>

#include "common/fileutil.h"

namespace cli {

void requireInput(const std::string& path) {
  if (path.empty()) return;
  if (auto why = fileutil::inputProblem(path)) throw FileError(path + " " + *why);
}

void requireInputIfPresent(const std::string& path) {
  std::error_code ec;
  // A missing or unreachable path passes silently, and the error code keeps exists() from
  // throwing.
  if (!path.empty() && std::filesystem::exists(path, ec)) requireInput(path);
}

void refuseClobbering(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
  // Each name is looked up once, not once for every pair it is part of.
  std::error_code ec;
  const std::filesystem::path currentDir = std::filesystem::current_path(ec);
  const auto identities = [&currentDir](const std::vector<std::string>& names) {
    std::vector<fileutil::FileIdentity> ids;
    // Empty names, such as an output that is turned off, take no part in the comparison.
    for (const std::string& name : names)
      if (!name.empty()) ids.push_back(fileutil::fileIdentity(name, currentDir));
    return ids;
  };
  const std::vector<fileutil::FileIdentity> ins = identities(inputs), outs = identities(outputs);
  for (size_t i = 0; i < outs.size(); ++i) {
    const fileutil::FileIdentity& out = outs[i];
    for (const fileutil::FileIdentity& in : ins) {
      if (fileutil::sameFile(in, out)) {
        throw FileError("output " + out.name + " is the input " + in.name + "; nothing written");
      }
    }
    // Starting j after i compares each pair of outputs exactly once.
    for (size_t j = i + 1; j < outs.size(); ++j) {
      if (fileutil::sameFile(out, outs[j])) {
        throw FileError("outputs " + out.name + " and " + outs[j].name + " are the same file; nothing written");
      }
    }
  }
}

}  // namespace cli
