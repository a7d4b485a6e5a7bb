#include "source.h"

#include <algorithm>

#include "paths.h"
#include "strutil.h"

namespace ovra {

namespace {
SourceFile::Status load(const std::string& path, std::string& bytes, bool& readFailed) {
  SourceFile f = readSourceFile(hostPath(path));
  readFailed = f.status == SourceFile::Status::kReadError;
  if (f.status != SourceFile::Status::kOk && !readFailed) return f.status;
  bytes = std::move(f.bytes);
  return SourceFile::Status::kOk;
}
}  // namespace

SourceFile::Status SourceReader::openInput(const std::string& path) {
  inputPath_ = path;
  input_ = OpenFile{};
  return load(path, input_.bytes, input_.readFailed);
}

void SourceReader::rewind() {
  copies_.clear();
  rest_.clear();
  restPos_ = 0;
  input_.pos = 0;
  lineNumber_ = 0;
}

SourceReader::Read SourceReader::next(std::string& line) {
  if (restPos_ >= rest_.size()) {
    for (;;) {
      OpenFile& f = copies_.empty() ? input_ : copies_.back();
      if (f.pos < f.bytes.size()) {
        std::string_view all(f.bytes);
        size_t end = all.find('\n', f.pos);
        bool last = end == std::string_view::npos;
        if (last) end = all.size();
        std::string_view raw = all.substr(f.pos, end - f.pos);
        f.pos = last ? end : end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.size() <= kMaxLine) {
          line.assign(raw);
          ++lineNumber_;
          return Read::kLine;
        }
        rest_.assign(raw);
        restPos_ = 0;
        break;
      }
      if (f.readFailed) return Read::kError;
      if (copies_.empty()) return Read::kEnd;
      copies_.pop_back();
    }
  }
  size_t n = std::min(kMaxLine, rest_.size() - restPos_);
  line.assign(rest_, restPos_, n);
  restPos_ += n;
  ++lineNumber_;
  return Read::kLine;
}

SourceFile::Status SourceReader::pushCopy(const std::string& path) {
  OpenFile f;
  SourceFile::Status status = load(path, f.bytes, f.readFailed);
  if (status != SourceFile::Status::kOk) return status;
  copies_.push_back(std::move(f));
  copyPaths_.push_back(hostPath(path));
  return status;
}

namespace {
// Scans one field from pos; returns it and leaves pos after it.
std::string_view scanField(std::string_view line, size_t& pos, bool doubleQuotes) {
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

void skipBlanks(std::string_view line, size_t& pos) {
  while (pos < line.size() && isBlank(line[pos])) ++pos;
}

void assignUpper(std::string& out, std::string_view s) {
  out.assign(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void assignUpperOutsideQuotes(std::string& out, std::string_view s) {
  out.assign(s);
  bool apos = false, dquote = false;
  for (char& c : out) {
    if (c == '\'' && !dquote)
      apos = !apos;
    else if (c == '"' && !apos)
      dquote = !dquote;
    else if (!apos && !dquote && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
}
}  // namespace

// The fields are assigned, not rebuilt, so their storage serves every line.
void splitFields(std::string_view line, bool (*starOperand)(std::string_view), Fields& f) {
  f.label.clear();
  f.mnemonic.clear();
  f.operand.clear();
  size_t pos = 0;
  if (!line.empty() && !isBlank(line[0])) assignUpper(f.label, scanField(line, pos, false));
  skipBlanks(line, pos);
  if (pos >= line.size() || line[pos] == '*') return;
  assignUpper(f.mnemonic, scanField(line, pos, false));
  skipBlanks(line, pos);
  if (pos >= line.size()) return;
  if (line[pos] == '*' && !(starOperand && starOperand(f.mnemonic))) return;
  assignUpperOutsideQuotes(f.operand, scanField(line, pos, f.mnemonic == "COPY"));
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
