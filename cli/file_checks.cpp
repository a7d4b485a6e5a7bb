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
  if (!path.empty() && std::filesystem::exists(path, ec)) requireInput(path);
}

void refuseClobbering(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const std::string& out = outputs[i];
    if (out.empty()) continue;
    for (const std::string& in : inputs) {
      if (!in.empty() && fileutil::sameFile(in, out)) {
        throw FileError("output " + out + " is the input " + in + "; nothing written");
      }
    }
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      if (!outputs[j].empty() && fileutil::sameFile(out, outputs[j])) {
        throw FileError("outputs " + out + " and " + outputs[j] + " are the same file; nothing written");
      }
    }
  }
}

}  // namespace cli
