#include "tokenizer/mergewriter.h"

#include <stdexcept>
#include <string_view>

#include "common/strutil.h"
#include "tokenizer/fiadheader.h"
#include "tokenizer/linetokenizer.h"

namespace utokenize {

namespace {

constexpr size_t kMaxStream = 32768;
// A record of this many token bytes plus length, number and zero fills a
// sector up to its end mark.
constexpr size_t kMaxMergeLine = 251;
constexpr uint8_t kRecordLength = 163;

// Makes room for a record of `size` bytes, first closing the sector with its
// 0xFF mark and zeros when the record would leave no room for the mark.
void startRecord(std::string& stream, size_t size) {
  const size_t used = stream.size() % fiadheader::kSectorSize;
  if (used + size > 255) {
    stream += '\xFF';
    stream.resize(stream.size() + fiadheader::kSectorSize - used - 1, '\0');
  }
}

void checkStreamSize(const std::string& stream) {
  if (stream.size() >= kMaxStream) throw std::runtime_error("MERGE stream of 32768 bytes or more");
}

}  // namespace

std::string buildMergeStream() {
  std::string stream;
  stream.reserve(kMaxStream);
  for (int32_t i = 1; i <= MAXL && i <= kMaxLines; ++i) {
    const TLine& line = PRG[i];
    if (line.Tokens.size() > kMaxMergeLine)
      throw std::runtime_error("Line " + strutil::str(line.LineNr) + " has more than 251 token bytes");
    if (line.LineNr < 0 || line.LineNr > 65535)
      throw std::runtime_error("Line number " + strutil::str(line.LineNr) + " above 65535");
    // The record: its length, the line number, the tokens and a zero,
    // written in place.
    startRecord(stream, line.Tokens.size() + 4);
    stream += static_cast<char>(line.Tokens.size() + 3);
    stream += static_cast<char>(line.LineNr >> 8);
    stream += static_cast<char>(line.LineNr & 0xFF);
    stream += line.Tokens;
    stream += '\0';
    checkStreamSize(stream);
  }
  const std::string_view end("\x02\xFF\xFF", 3);
  startRecord(stream, end.size());
  stream += end;
  checkStreamSize(stream);
  stream += '\xFF';
  if (stream.size() >= kMaxStream) throw std::runtime_error("MERGE stream of 32768 bytes or more");
  return stream;
}

std::string mergeFileBytes() {
  std::string stream = buildMergeStream();
  const size_t l = stream.size();
  const auto sectors = static_cast<uint16_t>((l - 1) / fiadheader::kSectorSize + 1);
  const auto header = fiadheader::makeTIFilesHeader(
      sectors, fiadheader::kFlagVariable, 1, static_cast<uint8_t>((l - 1) % fiadheader::kSectorSize),
      kRecordLength, sectors);
  stream.resize(static_cast<size_t>(sectors) * fiadheader::kSectorSize, '\0');
  return fiadheader::headerBytes(header) + stream;
}

void WRITEMERGEFILE(std::ostream& out) {
  const std::string file = mergeFileBytes();
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("Write failed");
}

}  // namespace utokenize
