// The record coders of the data-file editor: the data area of a DISPLAY
// VARIABLE or DISPLAY FIXED file (the sectors after the FIAD header) to a
// list of records and back. Records are byte strings (one byte per
// character); the memo text is made from them by latin1text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace utifilesedit {

// Largest data area the editor holds (256 sectors).
constexpr int32_t kDataMax = 65536;
// Longest record the editor reads or writes; the highest record length.
constexpr int32_t kRecordMax = 255;
// Longest DISPLAY VARIABLE record: a length byte of 255 would read as the
// 0xFF end mark of its sector.
constexpr int32_t kVarRecordMax = 254;

inline constexpr char kMsgTooLarge[] = "Error: File too large.";
inline constexpr char kMsgDivByZero[] = "Division by zero";

// The record length field read as a number. A value that is not an integer
// gives the message "\"<text>\" is an invalid integer"; 0 and negative values
// give "Division by zero"; values above 255 are taken as 255.
struct RecordLength {
  int32_t Value = 0;
  std::string Error;
};
RecordLength parseRecordLength(std::string_view text);

// DISPLAY VARIABLE: length byte and data per record, 0xFF closes a sector.
// A record running past the end of the data is cut there.
std::vector<std::string> LOADDV(std::string_view data);

// DISPLAY FIXED: every record slot of every sector, also zero-filled slots
// after the last record; bytes past the end of the data read as zero. A
// record length below 1 with data present gives kMsgDivByZero.
struct Records {
  std::vector<std::string> Lines;
  std::string Error;
};
Records LOADDF(std::string_view data, int32_t recordLength);

// The data area for a save: `Sectors` holds whole sectors (FS rounded up to
// 256), `FS` the data bytes in use as the header counts them. When the records
// need more than kDataMax bytes, or the record length is outside 1..255,
// `Error` is set and `Sectors` is empty.
struct SectorData {
  std::string Sectors;
  int32_t FS = 0;
  std::string Error;
};
// Each record cut to 254 bytes and to the record length; a record goes to the
// next sector when it and the end mark no longer fit in the current one.
SectorData SAVEDV(const std::vector<std::string>& lines, int32_t recordLength);
// Each record cut or blank-padded to the record length; as many per sector as
// fit, the rest of a sector zero.
SectorData SAVEDF(const std::vector<std::string>& lines, int32_t recordLength);

}  // namespace utifilesedit
