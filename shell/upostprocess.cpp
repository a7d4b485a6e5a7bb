/*
 * Turns a post-processing command into an argument list with placeholders filled in, and derives a
 * hex key computed from both the project file's path and the command text.
 */
#include "shell/upostprocess.h"

#include <cstdint>
#include <cstdio>

#include "shell/uprocess.h"

namespace upostprocess {

const char* const kTrustSection = "PostProcessingTrust";
const char* const kOutputTrustSection = "OutputPathTrust";

std::vector<std::string> commandArgv(const std::string& command, const uproject::PlaceholderValues& values) {
  // Split first, so a placeholder value with spaces stays inside its one word.
  std::vector<std::string> argv = uprocess::splitCommandLine(command);
  for (std::string& word : argv) word = uproject::replacePlaceholders(word, values);
  return argv;
}

std::string trustKey(const std::string& projectFile, const std::string& command) {
  // 64-bit FNV-1a over both texts with a separator no path contains.
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const std::string& text) {
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  };
  mix(projectFile);
  mix(std::string(1, '\0'));
  mix(command);
  char key[17];
  // Sixteen zero-padded hex digits plus the terminator fill key exactly.
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

}  // namespace upostprocess
