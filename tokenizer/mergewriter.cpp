#include "tokenizer/mergewriter.h"

#include <cstring>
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
constexpr std::string_view kEndRecord("\x02\xFF\xFF", 3);

// Where a record of `size` bytes starts in a stream of `length` bytes: a
// record that would leave its sector no room for the 0xFF end mark goes to
// the next sector, the mark and zeros closing this one.
size_t recordStart(size_t length, size_t size) {
  const size_t used = length % fiadheader::kSectorSize;
  return used + size > 255 ? length + fiadheader::kSectorSize - used : length;
}

void checkStreamSize(size_t length) {
  if (length >= kMaxStream) throw std::runtime_error("MERGE stream of 32768 bytes or more");
}

// The length of the stream, found from the lines' sizes alone so that the
// stream can be written into a buffer of its final size. Throws what the
// stream cannot hold, line by line.
size_t mergeStreamLength() {
  size_t length = 0;
  for (int32_t i = 1; i <= MAXL && i <= kMaxLines; ++i) {
    const TLine& line = PRG[i];
    if (line.Tokens.size() > kMaxMergeLine)
      throw std::runtime_error("Line " + strutil::str(line.LineNr) + " has more than 251 token bytes");
    if (line.LineNr < 0 || line.LineNr > 65535)
      throw std::runtime_error("Line number " + strutil::str(line.LineNr) + " above 65535");
    length = recordStart(length, line.Tokens.size() + 4) + line.Tokens.size() + 4;
    checkStreamSize(length);
  }
  length = recordStart(length, kEndRecord.size()) + kEndRecord.size();
  checkStreamSize(length);
  ++length;
  checkStreamSize(length);
  return length;
}

// Writes the stream of mergeStreamLength() bytes at `out`, which holds
// zeros: the records, the sectors' end marks and the final mark. The lines
// were checked by mergeStreamLength().
void putMergeStream(char* out) {
  size_t at = 0;
  auto startRecord = [&](size_t size) {
    const size_t start = recordStart(at, size);
    if (start != at) out[at] = '\xFF';
    at = start;
  };
  for (int32_t i = 1; i <= MAXL && i <= kMaxLines; ++i) {
    const TLine& line = PRG[i];
    const size_t size = line.Tokens.size();
    // The record: its length, the line number, the tokens and a zero.
    startRecord(size + 4);
    out[at] = static_cast<char>(size + 3);
    out[at + 1] = static_cast<char>(line.LineNr >> 8);
    out[at + 2] = static_cast<char>(line.LineNr & 0xFF);
    std::memcpy(out + at + 3, line.Tokens.data(), size);
    out[at + 3 + size] = '\0';
    at += size + 4;
  }
  startRecord(kEndRecord.size());
  std::memcpy(out + at, kEndRecord.data(), kEndRecord.size());
  out[at + kEndRecord.size()] = '\xFF';
}

}  // namespace

std::string buildMergeStream() {
  std::string stream(mergeStreamLength(), '\0');
  putMergeStream(stream.data());
  return stream;
}

// The stream is written in the file's own buffer, behind the room for the
// header, instead of being built apart and copied there.
std::string mergeFileBytes() {
  const size_t l = mergeStreamLength();
  const auto sectors = static_cast<uint16_t>((l - 1) / fiadheader::kSectorSize + 1);
  const auto header = fiadheader::makeTIFilesHeader(
      sectors, fiadheader::kFlagVariable, 1, static_cast<uint8_t>((l - 1) % fiadheader::kSectorSize),
      kRecordLength, sectors);
  std::string file(fiadheader::kHeaderSize + static_cast<size_t>(sectors) * fiadheader::kSectorSize, '\0');
  const std::string headerBytes = fiadheader::headerBytes(header);
  std::memcpy(file.data(), headerBytes.data(), fiadheader::kHeaderSize);
  putMergeStream(file.data() + fiadheader::kHeaderSize);
  return file;
}

void WRITEMERGEFILE(std::ostream& out) {
  const std::string file = mergeFileBytes();
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("Write failed");
}

}  // namespace utokenize
