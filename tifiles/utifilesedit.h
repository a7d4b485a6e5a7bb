// The data-file editor without its window: loading a FIAD data file into the
// header fields and records the window shows, and saving them back behind a
// TIFILES or V9T9 header with a ".bak" copy of the previous file. The window
// shows Fields and the memo text (latin1text::memoText of Records), shows
// every non-empty Message in a box titled kTitleError, and passes the same
// kind of values back to SAVETIFILE.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tifiles/recordcoders.h"
#include "tokenizer/fiadheader.h"

namespace utifilesedit {

// Texts of the window.
inline constexpr char kCaption[] = "TIFILES Editor";
inline constexpr char kTitleError[] = "Error";
inline constexpr char kTitleConfirm[] = "Confirmation";
inline constexpr char kTitleReplaceOnDisk[] = "Replace file";
inline constexpr char kMsgUnknownFormat[] = "Error: Unknown file format.";
inline constexpr char kMsgInternal[] = "Error: Internal format not supported yet.";
inline constexpr char kHintDsk[] = "Right-Mousebutton to set text and path";
inline constexpr char kHintTiName[] = "Internal Name";
inline constexpr char kLabelHostFile[] = "FIAD File";
inline constexpr char kBackupExt[] = ".bak";
// Entries of the lists, in their order.
inline constexpr std::array<const char*, 2> kOrgItems = {"Fixed", "Variable"};
inline constexpr std::array<const char*, 2> kTypeItems = {"Display", "Internal"};
inline constexpr std::array<const char*, 4> kRecLenItems = {"32", "64", "80", "128"};
inline constexpr std::array<const char*, 2> kLayoutItems = {"TIFILES", "V9T9"};
constexpr size_t kRecLenMaxChars = 3;
constexpr size_t kTiNameMax = 10;

// "Error: <path> has no TIFILES or V9T9 header."
std::string msgNoHeader(const std::string& path);
// "Error: <path> is a program file"
std::string msgProgramFile(const std::string& path);

enum class HeaderLayout { TIFiles, V9T9 };

// What the window shows and edits. Texts are UTF-8.
struct TiFileFields {
  std::string TiFileName;                       // EdTiFileName (shown in upper case)
  std::string RecLen = "80";                    // cbRecLen
  int32_t NumSec = 0;                           // EdNumSec
  int32_t RecSec = 0;                           // EdRecSec
  int32_t Eof = 0;                              // EdEOF
  std::string HostPath;                         // edTiFileNameWin
  bool Variable = true;                         // cbTiFilesOrg: "Variable" / "Fixed"
  bool Internal = false;                        // cbTiFileType: "Internal" / "Display"
  bool Protected = false;                       // cbProtected; the memo is read-only while set
  HeaderLayout Layout = HeaderLayout::TIFiles;  // cbTiFilesV9T9
};

// Module state: the headers as last read or prepared, the data after the
// header and its size, the memo's changed flag and the current host path.
using TTIFile = std::array<uint8_t, kDataMax>;
extern fiadheader::TTIFilesHeader TH;
extern fiadheader::TV9T9Header TH9;
extern TTIFile TF;
extern int32_t FS;
extern bool DIRTY;
extern std::string CURRFN;
// Back to the state at program start (all zero, empty).
void resetState();

// The fields a header describes. `hostPath` is the file it came from.
TiFileFields fieldsFromHeader(const fiadheader::TTIFilesHeader& h, HeaderLayout layout,
                              const std::string& hostPath);

struct LoadResult {
  bool Loaded = false;  // Fields and Records hold the file
  TiFileFields Fields;
  std::vector<std::string> Records;  // record bytes, one per memo line
  std::string Message;               // error for a box; empty when none
};
// Loads a data file. A path that is no existing file does nothing. Any
// failure (too short, no header, program file, INTERNAL file, unreadable,
// bad record length) leaves the module state, and so the fields, memo and
// save path of the window, as they were. On success TH, TH9, TF, FS and
// CURRFN are set and DIRTY is cleared.
LoadResult LOADTIFILE(const std::string& path);
// The same for the bytes of the file at `path`, already read.
LoadResult loadTiFileBytes(std::string_view bytes, const std::string& path);

// Status flags from the form: 0x80 Variable, 0x02 Internal, 0x08 Protected.
uint8_t flagsFromFields(const TiFileFields& f);
// The TIFILES header of a save, built on `previous` (the last header read),
// whose level-3 record count and bytes from offset 26 on are kept. `tiName`
// is in record bytes, trimmed and cut to 10 here; `recordLength` is 1..255.
fiadheader::TTIFilesHeader prepareHeader(const fiadheader::TTIFilesHeader& previous, uint8_t flags,
                                         std::string_view tiName, int32_t recordLength, int32_t fs);

// The name the previous version of `path` is kept under.
std::string backupName(const std::string& path);
// Moves an existing `path` to backupName(path), replacing an older backup.
// Returns an error message, empty on success or when there is no file.
std::string backupExisting(const std::string& path);

struct SaveResult {
  bool Saved = false;
  TiFileFields Fields;  // the form's values with the counts of the header written
  std::string Message;  // error for a box; empty on success
};
// Saves `records` (record bytes, one per memo line) with the form's header
// values to fields.HostPath (trimmed). Every check (INTERNAL, record length,
// size) runs before the backup is made or anything is written. On success TH
// (and TH9 for V9T9), TF, FS and CURRFN are set and DIRTY is cleared.
SaveResult SAVETIFILE(const TiFileFields& fields, const std::vector<std::string>& records);

// The four disk shortcuts lent by the main window.
constexpr size_t kDskLabelMax = 10;
constexpr size_t kDskPathMax = 128;
struct TDataDsk {
  std::string Label;
  std::string Path;
};
// What the "Set Shortcut" dialog stores on OK: label and path cut to their
// limits (in characters).
TDataDsk makeShortcut(std::string_view label, std::string_view path);
// A click on a shortcut button: go to its directory, or ask for the shortcut
// when it has no path yet.
enum class ShortcutClick { GoToPath, SetShortcut };
ShortcutClick shortcutClick(const TDataDsk& dsk);

}  // namespace utifilesedit
