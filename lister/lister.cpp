/*
 * Turns the parsed lines of a TI program file into numbered text. readProgramFile supplies the
 * kind and the token lines, listTokens lists each line, and every message gets the given name in
 * front.
 */
#include "lister/lister.h"

#include "common/fileutil.h"
#include "lister/tokenline.h"
#include "tokenizer/linetokenizer.h"

namespace lister {

Listing listProgramFile(std::string_view bytes, const std::string& name) {
  ProgramFile file = readProgramFile(bytes);
  Listing out;
  out.kind = file.kind;
  for (const std::string& e : file.errors) out.errors.push_back(name + ": " + e);
  for (const std::string& w : file.warnings) out.warnings.push_back(name + ": " + w);
  for (const TokenLine& line : file.lines) {
    LineText listed = listTokens(line.tokens);
    out.text += std::to_string(line.number);
    // A line with no listed text gives its number alone, such as "120".
    if (!listed.text.empty()) out.text += ' ' + listed.text;
    out.text += '\n';
    // A listing error is added on top of whatever text the line already produced.
    if (!listed.error.empty())
      out.errors.push_back(name + ": line " + std::to_string(line.number) + ": " + listed.error);
    // The TI keeps up to 254 token bytes a line, which may list longer than
    // the tokenizer reads back.
    if (listed.text.size() > utokenize::kMaxLineText)
      out.warnings.push_back(name + ": line " + std::to_string(line.number) + " lists as " +
                             std::to_string(listed.text.size()) + " characters; only " +
                             std::to_string(utokenize::kMaxLineText) + " are read back");
  }
  return out;
}

Listing listProgramPath(const std::string& path) {
  std::string why;
  const std::optional<std::string> bytes = fileutil::readFile(path, &why);
  // A read failure leaves kind at NotAProgram and adds one error: the path, then the reason.
  if (!bytes) {
    Listing out;
    out.errors.push_back(path + " " + why);
    return out;
  }
  return listProgramFile(*bytes, path);
}

bool isProgramFile(std::string_view bytes) {
  // Parses the whole file only to learn its kind; errors and warnings are ignored.
  return readProgramFile(bytes).kind != ProgramKind::NotAProgram;
}

}  // namespace lister
