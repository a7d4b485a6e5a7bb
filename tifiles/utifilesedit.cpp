/*
 * Keeps one data file as module state and moves it between disk and the window's fields. Loading
 * reads at most the header plus kDataMax data bytes and lets fiadheader pick the header kind. It
 * then decodes the records with LOADDV or LOADDF, and only after that overwrites TH, TH9, TF, FS,
 * CURRFN, DIRTY and LAST. Saving encodes the records with SAVEDV or SAVEDF and builds the header
 * on top of TH, so header bytes the form does not show survive. It then backs up any existing file
 * and writes header plus sectors. LAST lets an unchanged save reproduce the exact bytes last read
 * or written.
 */
#include "tifiles/utifilesedit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tifiles/latin1text.h"

namespace fs = std::filesystem;

namespace utifilesedit {

fiadheader::TTIFilesHeader TH{};
fiadheader::TV9T9Header TH9{};
TTIFile TF{};
int32_t FS = 0;
bool DIRTY = false;
std::string CURRFN;

namespace {

// The file as last read or written: a save that changes neither the records
// nor a header field writes it back byte for byte, whatever lies after the
// last record or in header bytes the editor does not show.
struct Snapshot {
  bool Valid = false;
  TiFileFields Fields;
  std::vector<std::string> Records;
  std::string Data;
  fiadheader::TTIFilesHeader Header{};
  fiadheader::TV9T9Header V9T9{};
};
// Filled by each successful load or save and emptied by resetState; SAVETIFILE compares against it
// before writing.
Snapshot LAST;

// Compares only what the form can change in the header; HostPath and the counts are left out.
// Saving unchanged records to another path therefore still copies the last bytes.
bool sameHeaderFields(const TiFileFields& a, const TiFileFields& b) {
  return a.TiFileName == b.TiFileName && a.RecLen == b.RecLen && a.Variable == b.Variable &&
         a.Internal == b.Internal && a.Protected == b.Protected && a.Layout == b.Layout;
}

constexpr size_t kSector = fiadheader::kSectorSize;

// The error code is appended only when set. For example, ("read", "F", no error) gives "Error:
// Cannot read F.".
std::string msgCannot(const char* what, const std::string& path, const std::error_code& ec) {
  std::string m = std::string("Error: Cannot ") + what + " " + path;
  if (ec) m += ": " + ec.message();
  return m + ".";
}

// At most the header and kDataMax data bytes; a larger file is read only up
// to there.
bool readHead(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(fiadheader::kHeaderSize + kDataMax, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return false;
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}

// Zero-fills TF first so no bytes of an earlier file remain past the new data; data beyond TF's
// size is dropped and FS counts only what was copied.
void setData(std::string_view data) {
  TF.fill(0);
  const size_t n = std::min(data.size(), TF.size());
  std::memcpy(TF.data(), data.data(), n);
  FS = static_cast<int32_t>(n);
}

}  // namespace

std::string msgNoHeader(const std::string& path) {
  return "Error: " + path + " has no TIFILES or V9T9 header.";
}

std::string msgProgramFile(const std::string& path) {
  return "Error: " + path + " is a program file";
}

void resetState() {
  TH = {};
  TH9 = {};
  TF.fill(0);
  FS = 0;
  DIRTY = false;
  CURRFN.clear();
  LAST = {};
}

TiFileFields fieldsFromHeader(const fiadheader::TTIFilesHeader& h, HeaderLayout layout,
                              const std::string& hostPath) {
  TiFileFields f;
  // The name is upper-cased as header bytes, then shown as UTF-8, so a Latin-1 byte like 0xE9
  // becomes two UTF-8 bytes.
  f.TiFileName = latin1text::latin1ToUtf8(strutil::upper(fiadheader::fileName(h)));
  f.RecLen = strutil::str(h.RecordLength);
  f.Eof = h.EofOffset;
  f.RecSec = h.RecsPerSector;
  f.NumSec = fiadheader::sectorCount(h);
  f.HostPath = hostPath;
  f.Variable = (h.Flags & fiadheader::kFlagVariable) != 0;
  f.Protected = (h.Flags & fiadheader::kFlagProtected) != 0;
  f.Internal = (h.Flags & fiadheader::kFlagInternal) != 0;
  f.Layout = layout;
  return f;
}

// A missing path or a directory returns a default result with an empty Message, so the window
// shows no box.
LoadResult LOADTIFILE(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return {};
  std::string bytes;
  if (!readHead(path, bytes)) {
    LoadResult r;
    r.Message = msgCannot("read", path, ec);
    return r;
  }
  return loadTiFileBytes(bytes, path);
}

// The checks run in this order: header, program flag, INTERNAL flag, record decoding. The first
// failure returns before any module state is touched.
LoadResult loadTiFileBytes(std::string_view bytes, const std::string& path) {
  LoadResult r;
  const fiadheader::FiadFile f = fiadheader::readFiad(bytes, path);
  if (!f.Error.empty()) {
    r.Message = f.Error;
    return r;
  }
  const bool v9t9 = f.Kind == fiadheader::FiadKind::V9T9;
  const uint8_t flags = f.Header.Flags;
  if (flags & fiadheader::kFlagProgram) {
    r.Message = msgProgramFile(path);
    return r;
  }
  if (flags & fiadheader::kFlagInternal) {
    r.Message = kMsgInternal;
    return r;
  }
  if (flags & fiadheader::kFlagVariable) {
    r.Records = LOADDV(f.Data);
  } else {
    // Fixed records can fail here; a record length of 0 gives "Division by zero".
    Records df = LOADDF(f.Data, f.Header.RecordLength);
    if (!df.Error.empty()) {
      r.Message = df.Error;
      return r;
    }
    r.Records = std::move(df.Lines);
  }
  r.Fields = fieldsFromHeader(f.Header, v9t9 ? HeaderLayout::V9T9 : HeaderLayout::TIFiles, path);
  r.Loaded = true;

  // State is written only now that every check has passed, which keeps a failed load from
  // disturbing the file already open.
  TH = f.Header;
  if (v9t9) TH9 = f.V9T9;
  setData(f.Data);
  CURRFN = path;
  DIRTY = false;
  // The snapshot keeps the data as read, not TF, so trailing bytes past the last record are
  // written back unchanged.
  LAST = {true, r.Fields, r.Records, std::string(f.Data.substr(0, kDataMax)), TH, TH9};
  return r;
}

uint8_t flagsFromFields(const TiFileFields& f) {
  uint8_t flags = 0;
  if (f.Variable) flags |= fiadheader::kFlagVariable;
  if (f.Internal) flags |= fiadheader::kFlagInternal;
  if (f.Protected) flags |= fiadheader::kFlagProtected;
  return flags;
}

// Worked example for variable, length 80, fs 7: 254/80 = 3 records per sector, (7+255)/256 = 1
// sector, EOF offset 7. For fixed 128: 256/128 = 2 records per sector, EOF offset 0.
fiadheader::TTIFilesHeader prepareHeader(const fiadheader::TTIFilesHeader& previous, uint8_t flags,
                                         std::string_view tiName, int32_t recordLength, int32_t fs) {
  // Clamping keeps the divisions below from dividing by zero and the byte cast from wrapping.
  const int32_t r = std::clamp(recordLength, 1, kRecordMax);
  // Rounds up to whole sectors; 65536 bytes give 256, which still fits the 16-bit field.
  const auto sectors = static_cast<uint16_t>((fs + kSector - 1) / kSector);
  const bool variable = (flags & fiadheader::kFlagVariable) != 0;
  const std::string name = strutil::trim(tiName).substr(0, kTiNameMax);
  // Taken as all ten raw bytes, zeros included, so back() sees the last padding byte.
  const std::string previousName(reinterpret_cast<const char*>(previous.FileName), sizeof previous.FileName);
  const fiadheader::TTIFilesHeader fresh = fiadheader::makeTIFilesHeader(
      sectors, flags, static_cast<uint8_t>(variable ? 254 / r : 256 / r),
      static_cast<uint8_t>(variable ? fs % kSector : 0), static_cast<uint8_t>(r), 0, name);
  // Starting from previous keeps the level-3 count and every byte from offset 26 on; only the
  // fields below are replaced.
  fiadheader::TTIFilesHeader h = previous;
  std::memcpy(h.Magic, fresh.Magic, sizeof h.Magic);
  std::memcpy(h.Sectors, fresh.Sectors, sizeof h.Sectors);
  h.Flags = fresh.Flags;
  h.RecsPerSector = fresh.RecsPerSector;
  h.EofOffset = fresh.EofOffset;
  h.RecordLength = fresh.RecordLength;
  // An unchanged name keeps its bytes; a new one is padded the way the
  // previous name was (blanks, as the TI pads its names, or zeros).
  if (strutil::trim(previousName) != name) {
    std::memcpy(h.FileName, fresh.FileName, sizeof h.FileName);
    // For example, a previous "DSK1" padded with blanks and the new name "AB" give "AB" followed
    // by eight blanks; zero-padded names keep fresh's zeros.
    if (previousName.back() == ' ') std::fill(h.FileName + name.size(), h.FileName + sizeof h.FileName, ' ');
  }
  return h;
}

std::string backupName(const std::string& path) {
  return path + kBackupExt;
}

// The old backup is removed before the rename. If that fails, the current file has not been moved
// yet.
std::string backupExisting(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return {};
  const std::string bak = backupName(path);
  fs::remove(bak, ec);
  if (ec) return msgCannot("delete", bak, ec);
  fs::rename(path, bak, ec);
  if (ec) return msgCannot("rename", path, ec);
  return {};
}

SaveResult SAVETIFILE(const TiFileFields& fields, const std::vector<std::string>& records) {
  SaveResult r;
  r.Fields = fields;
  const uint8_t flags = flagsFromFields(fields);
  // Refused before the record length is parsed, so this message wins over any other error.
  if (fields.Internal) {
    r.Message = kMsgInternal;
    return r;
  }
  // A non-numeric text fails here, for example "x" gives "\"x\" is an invalid integer".
  const RecordLength len = parseRecordLength(latin1text::utf8ToLatin1(fields.RecLen));
  if (!len.Error.empty()) {
    r.Message = len.Error;
    return r;
  }
  SectorData data = fields.Variable ? SAVEDV(records, len.Value) : SAVEDF(records, len.Value);
  if (!data.Error.empty()) {
    r.Message = data.Error;
    return r;
  }
  const std::string name = strutil::upper(latin1text::utf8ToLatin1(fields.TiFileName));
  fiadheader::TTIFilesHeader h = prepareHeader(TH, flags, name, len.Value, data.FS);
  const bool v9t9 = fields.Layout == HeaderLayout::V9T9;
  // The V9T9 header is derived only when saving as V9T9; otherwise TH9 is carried along unchanged.
  fiadheader::TV9T9Header h9 = v9t9 ? fiadheader::v9t9FromTIFiles(h, TH9) : TH9;
  // If nothing the form edits has changed, the headers and sectors of the last load or save
  // replace the freshly built ones, byte for byte.
  if (LAST.Valid && records == LAST.Records && sameHeaderFields(fields, LAST.Fields)) {
    h = LAST.Header;
    h9 = LAST.V9T9;
    data.Sectors = LAST.Data;
  }

  const std::string path = strutil::trim(fields.HostPath);
  std::error_code ec;
  // Every check here comes before backupExisting, so a refused path never moves the existing file.
  if (path.empty() || fs::is_directory(path, ec)) {
    // An empty path is shown as a pair of quotes so the message still names something.
    r.Message = msgCannot("create", path.empty() ? "\"\"" : path, {});
    return r;
  }
  // The backup is made before writing; if the write then fails, the previous contents survive only
  // in the .bak file.
  if (std::string err = backupExisting(path); !err.empty()) {
    r.Message = err;
    return r;
  }
  const std::string head = v9t9 ? fiadheader::headerBytes(h9) : fiadheader::headerBytes(h);
  if (!fileutil::writeFile(path, head + data.Sectors)) {
    r.Message = msgCannot("create", path, {});
    return r;
  }

  TH = h;
  TH9 = h9;
  setData(data.Sectors);
  // setData set FS to the sector bytes; it is overwritten with the used byte count, for example 7
  // rather than 256 for one short DV80 record.
  FS = data.FS;
  CURRFN = path;
  DIRTY = false;
  r.Saved = true;
  r.Fields = fieldsFromHeader(h, fields.Layout, path);
  // Keeps the record length as the form typed it, not the clamped value the header holds.
  r.Fields.RecLen = fields.RecLen;
  LAST = {true, fields, records, data.Sectors, h, h9};
  // The snapshot stores the trimmed path that was actually written.
  LAST.Fields.HostPath = path;
  return r;
}

// Limits are in characters, not bytes: six two-byte UTF-8 characters stay whole at 12 bytes.
TDataDsk makeShortcut(std::string_view label, std::string_view path) {
  return {latin1text::cutChars(label, kDskLabelMax), latin1text::cutChars(path, kDskPathMax)};
}

ShortcutClick shortcutClick(const TDataDsk& dsk) {
  return dsk.Path.empty() ? ShortcutClick::SetShortcut : ShortcutClick::GoToPath;
}

}  // namespace utifilesedit
