#include "source.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "paths.h"
#include "strutil.h"

namespace ovra {

namespace {
SourceFile::Status load(const std::string& path, FileBytes& bytes, bool& readFailed) {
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
  SourceFile::Status status = load(path, input_.bytes, input_.readFailed);
  nulSeen_ = nulSeen_ || std::string_view(input_.bytes).find('\0') != std::string_view::npos;
  return status;
}

void SourceReader::rewind() {
  copies_.clear();
  rest_.clear();
  restPos_ = 0;
  input_.pos = 0;
  lineNumber_ = 0;
}


// Kept apart from next() so that the common path stays small.
[[gnu::noinline]] SourceReader::Read SourceReader::nextOtherLine(std::string_view& line) {
  if (restPos_ >= rest_.size()) {
    for (;;) {
      bool fromInput = copies_.empty();
      OpenFile& f = fromInput ? input_ : copies_.back();
      if (f.pos < f.bytes.size()) {
        std::string_view all(f.bytes);
        size_t end = all.find('\n', f.pos);
        bool last = end == std::string_view::npos;
        if (last) end = all.size();
        std::string_view raw = all.substr(f.pos, end - f.pos);
        f.pos = last ? end : end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.size() <= kMaxLine) {
          line = raw;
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
  line = std::string_view(rest_).substr(restPos_, n);
  restPos_ += n;
  ++lineNumber_;
  return Read::kLine;
}

SourceFile::Status SourceReader::pushCopy(const std::string& path) {
  OpenFile f;
  SourceFile::Status status = load(path, f.bytes, f.readFailed);
  if (status != SourceFile::Status::kOk) return status;
  nulSeen_ = nulSeen_ || std::string_view(f.bytes).find('\0') != std::string_view::npos;
  copies_.push_back(std::move(f));
  copyPaths_.push_back(hostPath(path));
  return status;
}

namespace {
// One table lookup per character tells the field scanner all it asks.
enum : uint8_t { kBlankChar = 1, kApostrophe = 2, kDoubleQuote = 4 };

constexpr auto kCharClass = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    if (isBlank(static_cast<char>(c))) t[static_cast<size_t>(c)] = kBlankChar;
  t['\''] = kApostrophe;
  t['"'] = kDoubleQuote;
  return t;
}();

// The raised character in the low byte, its class above: the loops that
// raise a field as they scan it take both with one lookup, and an ordinary
// character is any entry below 256.
constexpr auto kRaisedChar = [] {
  std::array<uint16_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] =
        static_cast<uint16_t>(kCharClass[static_cast<size_t>(c)] << 8 | (c >= 'a' && c <= 'z' ? c - 32 : c));
  return t;
}();

// The end of the field that starts at pos: the first blank outside
// apostrophes (and, with doubleQuotes, outside double quotes). hasQuote
// tells whether the field holds either kind of quote.
size_t fieldEnd(std::string_view line, size_t pos, bool doubleQuotes, bool& hasQuote) {
  bool apos = false, dquote = false, quote = false;
  for (; pos < line.size(); ++pos) {
    uint8_t k = kCharClass[static_cast<unsigned char>(line[pos])];
    if (k == 0) continue;
    if (k == kBlankChar) {
      if (!apos && !dquote) break;
      continue;
    }
    quote = true;
    if (k == kApostrophe) {
      if (!dquote) apos = !apos;
    } else if (doubleQuotes && !apos) {
      dquote = !dquote;
    }
  }
  hasQuote = quote;
  return pos;
}

// fieldEnd for a label or mnemonic, which are raised whole: each character
// is raised into the copy as it is scanned.
size_t upperFieldEnd(std::string_view line, char* text, size_t pos) {
  bool apos = false;
  for (; pos < line.size(); ++pos) {
    uint16_t raised = kRaisedChar[static_cast<unsigned char>(line[pos])];
    text[pos] = static_cast<char>(raised);
    if (raised < 256) continue;
    uint8_t k = static_cast<uint8_t>(raised >> 8);
    if (k == kBlankChar) {
      if (!apos) break;
    } else if (k == kApostrophe) {
      apos = !apos;
    }
  }
  return pos;
}

// fieldEnd for an operand: the characters before its first quote are raised
// as they are scanned; firstQuote tells where raising stopped (npos: the
// whole operand is raised). The blank or quote that stops the loop is
// written too, unchanged: the quoted part is copied again anyway.
size_t upperOperandEnd(std::string_view line, char* text, size_t pos, bool doubleQuotes, size_t& firstQuote) {
  firstQuote = std::string_view::npos;
  for (; pos < line.size(); ++pos) {
    uint16_t raised = kRaisedChar[static_cast<unsigned char>(line[pos])];
    text[pos] = static_cast<char>(raised);
    if (raised < 256) continue;
    if (raised >> 8 == kBlankChar) return pos;
    firstQuote = pos;
    bool quote;
    return fieldEnd(line, pos, doubleQuotes, quote);
  }
  return pos;
}

size_t skipBlanks(std::string_view line, size_t pos) {
  if constexpr (std::endian::native == std::endian::little) {
    // Eight characters at a time: a statement mostly begins with a run of spaces.
    constexpr uint64_t kSpaces = 0x2020202020202020ull;
    while (pos + 8 <= line.size()) {
      uint64_t word;
      std::memcpy(&word, line.data() + pos, 8);
      uint64_t differs = word ^ kSpaces;
      if (differs == 0) {
        pos += 8;
        continue;
      }
      pos += static_cast<size_t>(std::countr_zero(differs)) / 8;
      if (kCharClass[static_cast<unsigned char>(line[pos])] != kBlankChar) return pos;
      ++pos;  // another blank, such as a tab
    }
  }
  while (pos < line.size() && kCharClass[static_cast<unsigned char>(line[pos])] == kBlankChar) ++pos;
  return pos;
}

void upperOutsideQuotes(char* s, size_t n) {
  bool apos = false, dquote = false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[i];
    if (c == '\'' && !dquote)
      apos = !apos;
    else if (c == '"' && !apos)
      dquote = !dquote;
    else if (!apos && !dquote)
      s[i] = static_cast<char>(kRaisedChar[static_cast<unsigned char>(c)]);
  }
}

// Where a view into one copy of the line lies in another.
std::string_view rebase(std::string_view v, const std::string& from, const std::string& to) {
  if (v.empty()) return {};
  return {to.data() + (v.data() - from.data()), v.size()};
}
}  // namespace

Fields& Fields::operator=(const Fields& other) {
  if (this == &other) return *this;
  text_ = other.text_;
  label = rebase(other.label, other.text_, text_);
  mnemonic = rebase(other.mnemonic, other.text_, text_);
  operand = rebase(other.operand, other.text_, text_);
  return *this;
}

void splitFields(std::string_view line, bool (*starOperand)(std::string_view), Fields& f) {
  splitFieldsWith(line, f, [starOperand](std::string_view m) { return starOperand && starOperand(m); });
}

namespace detail {
void splitLabelAndMnemonic(std::string_view line, Fields& f, size_t& pos) {
  if (f.text_.size() < line.size()) f.text_.resize(line.size());
  char* text = f.text_.data();
  size_t labelEnd = 0;
  if (!line.empty() && kCharClass[static_cast<unsigned char>(line[0])] != kBlankChar)
    labelEnd = upperFieldEnd(line, text, 0);
  f.label = labelEnd ? std::string_view(text, labelEnd) : std::string_view();
  f.operand = {};
  pos = skipBlanks(line, labelEnd);
  if (pos >= line.size() || line[pos] == '*') {
    f.mnemonic = {};
    pos = line.size();
    return;
  }
  size_t start = pos;
  pos = upperFieldEnd(line, text, pos);
  f.mnemonic = std::string_view(text + start, pos - start);
  pos = skipBlanks(line, pos);
}

void splitOperand(std::string_view line, Fields& f, size_t pos) {
  char* text = f.text_.data();
  size_t firstQuote;
  size_t end = upperOperandEnd(line, text, pos, f.mnemonic == "COPY", firstQuote);
  if (firstQuote != std::string_view::npos) {
    std::memcpy(text + firstQuote, line.data() + firstQuote, end - firstQuote);
    upperOutsideQuotes(text + firstQuote, end - firstQuote);
  }
  f.operand = std::string_view(text + pos, end - pos);
}

size_t operandEnd(std::string_view line, size_t pos) {
  bool quote;
  return fieldEnd(line, pos, false, quote);
}
}  // namespace detail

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
