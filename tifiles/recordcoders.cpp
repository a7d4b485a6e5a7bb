/*
 * Converts between a list of byte-string records and the sector-based data area of DISPLAY
 * VARIABLE and DISPLAY FIXED files. The loaders walk the given bytes directly. The savers write
 * into a zero-filled buffer of kDataMax bytes, and finish then trims it to the whole sectors that
 * cover FS. Any refusal goes through failed(), which leaves Sectors empty and FS at 0.
 */
#include "tifiles/recordcoders.h"

#include <algorithm>

#include "common/strutil.h"

namespace utifilesedit {

namespace {

constexpr int32_t kSector = 256;
constexpr char kEndMark = static_cast<char>(0xFF);

// Start of the following sector, even from a boundary: 0 gives 256 and 256 gives 512.
int32_t nextSector(int32_t offset) {
  return (offset / kSector + 1) * kSector;
}
// Rounds up: 0 gives 0 sectors and 257 gives 2.
int32_t sectorsFor(int32_t bytes) {
  return (bytes + kSector - 1) / kSector;
}

// Takes over the buffer and trims the kDataMax zeros to whole sectors. An FS of 260 keeps 512
// bytes, and an FS of 0 keeps none, which also drops the end mark SAVEDV writes at offset 0 when
// there are no lines.
SectorData finish(std::string& buffer, int32_t fs) {
  SectorData d;
  d.FS = fs;
  buffer.resize(static_cast<size_t>(sectorsFor(fs)) * kSector);
  d.Sectors = std::move(buffer);
  return d;
}

SectorData failed(std::string message) {
  SectorData d;
  d.Error = std::move(message);
  return d;
}

bool validLength(int32_t r) {
  return r >= 1 && r <= kRecordMax;
}

}  // namespace

RecordLength parseRecordLength(std::string_view text) {
  RecordLength r;
  const auto v = strutil::tryInt(text);
  if (!v) {
    r.Error = "\"" + std::string(text) + "\" is an invalid integer";
  } else if (*v <= 0) {
    r.Error = kMsgDivByZero;
  } else {
    // Clamped rather than refused, so "999" gives 255.
    r.Value = std::min(*v, kRecordMax);
  }
  return r;
}

std::vector<std::string> LOADDV(std::string_view data) {
  std::vector<std::string> lines;
  const size_t fs = data.size();
  size_t p = 0;
  while (p < fs) {
    const auto n = static_cast<uint8_t>(data[p]);
    // A length byte of 0xFF is the end mark, so the rest of this sector is skipped and reading
    // goes on at the next sector's first byte.
    if (n == 0xFF) {
      p = static_cast<size_t>(nextSector(static_cast<int32_t>(p)));
      continue;
    }
    lines.emplace_back(data.substr(p + 1, n));  // substr clips at the end
    p += n + 1;
  }
  return lines;
}

Records LOADDF(std::string_view data, int32_t recordLength) {
  Records out;
  // Data beyond kDataMax is ignored. Empty data returns before the length check, so a record
  // length of 0 gives no lines and no error.
  const int32_t fs = static_cast<int32_t>(std::min<size_t>(data.size(), kDataMax));
  const int32_t sectors = sectorsFor(fs);
  if (sectors == 0) return out;
  if (recordLength < 1) {
    out.Error = kMsgDivByZero;
    return out;
  }
  // Slots left over at a sector's end are skipped: length 80 gives 3 slots, and the last 16 bytes
  // are never read.
  const int32_t slots = kSector / recordLength;
  for (int32_t s = 0; s < sectors; ++s) {
    for (int32_t slot = 0; slot < slots; ++slot) {
      const int32_t at = s * kSector + slot * recordLength;
      std::string rec(static_cast<size_t>(recordLength), '\0');
      if (at < fs) {
        // A slot only partly inside the data is filled from there and then left zero. With 100
        // data bytes and length 80, slot 1 takes 20 bytes.
        const int32_t have = std::min(recordLength, fs - at);
        rec.replace(0, static_cast<size_t>(have), data.substr(static_cast<size_t>(at), have));
      }
      out.Lines.push_back(std::move(rec));
    }
  }
  return out;
}

SectorData SAVEDV(const std::vector<std::string>& lines, int32_t recordLength) {
  if (!validLength(recordLength)) return failed(kMsgDivByZero);
  std::string tf(kDataMax, '\0');
  int32_t fs = 0;
  for (const std::string& line : lines) {
    const int32_t n = static_cast<int32_t>(
        std::min(line.size(), static_cast<size_t>(std::min(recordLength, kVarRecordMax))));
    // The length byte, the data and one end mark must all fit in the 256 bytes. At fs 254 an empty
    // record fits (254 > 254 is false), but at fs 255 it does not, so 0xFF goes at 255.
    const bool closeSector = fs % kSector + n > 254;
    const int32_t start = closeSector ? nextSector(fs) : fs;
    // The check uses the record's start after any sector move, plus its length byte.
    if (start + n + 1 > kDataMax) return failed(kMsgTooLarge);
    if (closeSector) tf[fs] = kEndMark;  // the zeros after it are already there
    fs = start;
    tf[fs] = static_cast<char>(n);
    tf.replace(static_cast<size_t>(fs) + 1, static_cast<size_t>(n), line, 0, static_cast<size_t>(n));
    fs += n + 1;
  }
  // The end mark of the last sector is not counted in FS. The fit rule keeps
  // FS inside its sector, so there is always room for it.
  if (fs < kDataMax) tf[fs] = kEndMark;
  return finish(tf, fs);
}

SectorData SAVEDF(const std::vector<std::string>& lines, int32_t recordLength) {
  if (!validLength(recordLength)) return failed(kMsgDivByZero);
  const auto r = static_cast<size_t>(recordLength);
  std::string tf(kDataMax, '\0');
  int32_t i = 0;
  int32_t k = 0;
  for (const std::string& line : lines) {
    std::string rec = line.substr(0, r);
    // A short record is padded with blanks, and a longer one is cut to the record length.
    rec.resize(r, ' ');
    // A record that no longer fits in the space left starts the next sector. With length 80, k
    // reaches 240, and the remaining 16 bytes stay zero.
    if (kSector - k < recordLength) {
      ++i;
      k = 0;
    }
    const int32_t at = i * kSector + k;
    if (at + recordLength > kDataMax) return failed(kMsgTooLarge);
    tf.replace(static_cast<size_t>(at), r, rec);
    k += recordLength;
  }
  // FS ends right after the last record: four records of 80 give 256 + 80 = 336.
  return finish(tf, i * kSector + k);
}

}  // namespace utifilesedit
