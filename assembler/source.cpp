#include "source.h"

#include <filesystem>

#include "paths.h"
#include "strutil.h"

namespace ovra {

namespace {
// A folder opens like a file on Linux but cannot be read as one.
bool openText(std::ifstream& f, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  f.open(path, std::ios::in | std::ios::binary);
  return f.is_open();
}
}  // namespace

bool SourceReader::openInput(const std::string& path) {
  inputPath_ = path;
  return openText(input_, hostPath(path));
}

void SourceReader::rewind() {
  copies_.clear();
  pieces_.clear();
  input_.clear();
  input_.seekg(0);
  lineNumber_ = 0;
}

SourceReader::Read SourceReader::next(std::string& line) {
  if (pieces_.empty()) {
    std::string raw;
    for (;;) {
      std::ifstream& in = copies_.empty() ? input_ : *copies_.back();
      if (std::getline(in, raw)) break;
      if (in.bad()) return Read::kError;
      if (copies_.empty()) return Read::kEnd;
      copies_.pop_back();
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // A long line is read in pieces of 255 characters, each a line of its own.
    do {
      pieces_.push_back(raw.substr(0, kMaxLine));
      raw.erase(0, kMaxLine);
    } while (!raw.empty());
  }
  line = pieces_.front();
  pieces_.erase(pieces_.begin());
  ++lineNumber_;
  return Read::kLine;
}

bool SourceReader::pushCopy(const std::string& path) {
  auto f = std::make_unique<std::ifstream>();
  if (!openText(*f, path)) return false;
  copies_.push_back(std::move(f));
  return true;
}

namespace {
// Scans one field from pos; returns it and leaves pos after it.
std::string scanField(const std::string& line, size_t& pos, bool doubleQuotes) {
  size_t start = pos;
  bool apos = false, dquote = false;
  while (pos < line.size()) {
    char c = line[pos];
    if (!apos && !dquote && isBlank(c)) break;
    if (c == '\'' && !dquote) apos = !apos;
    if (c == '"' && doubleQuotes && !apos) dquote = !dquote;
    ++pos;
  }
  return line.substr(start, pos - start);
}

void skipBlanks(const std::string& line, size_t& pos) {
  while (pos < line.size() && isBlank(line[pos])) ++pos;
}

std::string upperOutsideQuotes(const std::string& s) {
  std::string out = s;
  bool apos = false, dquote = false;
  for (char& c : out) {
    if (c == '\'' && !dquote) apos = !apos;
    else if (c == '"' && !apos) dquote = !dquote;
    else if (!apos && !dquote && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}
}  // namespace

Fields splitFields(const std::string& line, const std::function<bool(const std::string&)>& starOperand) {
  Fields f;
  size_t pos = 0;
  if (!line.empty() && !isBlank(line[0])) f.label = upper(scanField(line, pos, false));
  skipBlanks(line, pos);
  if (pos >= line.size() || line[pos] == '*') return f;
  f.mnemonic = upper(scanField(line, pos, false));
  skipBlanks(line, pos);
  if (pos >= line.size()) return f;
  if (line[pos] == '*' && !(starOperand && starOperand(f.mnemonic))) return f;
  f.operand = upperOutsideQuotes(scanField(line, pos, f.mnemonic == "COPY"));
  return f;
}

int Conditionals::push(bool condition) {
  if (levels_.size() >= kMaxDepth) return 23;
  bool outer = active();
  levels_.push_back({false, outer && condition});
  return 0;
}

int Conditionals::elseBranch() {
  if (levels_.empty()) return 25;
  Level& l = levels_.back();
  if (l.elseSeen) return 24;
  l.elseSeen = true;
  l.active = !l.active && outerActive();
  return 0;
}

int Conditionals::endif() {
  if (levels_.empty()) return 26;
  levels_.pop_back();
  return 0;
}

namespace {
// ".\" stands for the input file's folder (".\..\" then for its parent).
std::string expandFolder(const std::string& dir, const std::string& inputPath) {
  std::string d = hostPath(dir);
  if (d == "." || d.rfind("./", 0) == 0) {
    std::string base = folderOf(inputPath);
    d = base + (d.size() > 2 ? d.substr(2) : std::string());
  }
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}
}  // namespace

std::string resolveCopyName(const std::string& written, const Config& config, const std::string& inputPath,
                            std::vector<std::string>* tried) {
  std::string name = written;
  for (const auto& [prefix, replacement] : config.substitutes) {
    if (!prefix.empty() && startsWithNoCase(name, prefix)) {
      name = replacement + name.substr(prefix.size());
      break;
    }
  }
  PathParts parts = splitPath(name);
  if (!parts.drive.empty() && !parts.dir.empty() && !parts.ext.empty()) return hostPath(name);

  std::vector<std::string> extensions;
  if (!parts.ext.empty()) {
    extensions.push_back(parts.ext);
  } else {
    for (std::string e : splitList(config.extensions, ";,")) extensions.push_back(e[0] == '.' ? e : "." + e);
  }
  std::vector<std::string> folders;
  if (!parts.drive.empty() || !parts.dir.empty() || config.include.empty())
    folders.push_back(parts.drive + parts.dir);
  else
    folders = splitList(config.include, ";,");

  std::string last;
  for (const std::string& ext : extensions) {
    for (const std::string& folder : folders) {
      std::string candidate = expandFolder(folder, inputPath) + parts.base + ext;
      if (tried) tried->push_back(candidate);
      last = candidate;
      std::string found = findFileNoCase(candidate);
      if (!found.empty()) return found;
    }
  }
  return last.empty() ? hostPath(name) : last;
}

}  // namespace ovra
