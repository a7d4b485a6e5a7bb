// Checks every command makes before it writes anything: each input must be a
// regular file of sane size, and no output may be one of the inputs.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A file the command cannot use; the command ends with exit status 2 and
// nothing written.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FileError naming `path` when it is missing, not a regular file
// (folder, FIFO, socket, device) or larger than the input limit. An empty
// path (an optional input not given) passes.
void requireInput(const std::string& path);
// The same for an input that may be absent (a character set not made yet).
void requireInputIfPresent(const std::string& path);
// Throws FileError when an output names the same file as an input or as
// another output (same path or same inode). Empty names are not written and
// pass.
void refuseClobbering(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

}  // namespace cli
