// Record bytes and the memo text of the data-file editor. A record byte b is
// shown as the character U+00b (Latin-1), so every byte value survives a load
// and a save; text that Latin-1 cannot hold becomes '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace latin1text {

// One record (bytes 0-255) as UTF-8 text.
std::string latin1ToUtf8(std::string_view bytes);
// UTF-8 text back to record bytes. Characters above U+00FF and malformed
// UTF-8 sequences each become one '?'.
std::string utf8ToLatin1(std::string_view text);

// The memo text for a list of records: each record as UTF-8, joined by "\n".
std::string memoText(const std::vector<std::string>& records);
// The records of a memo text: split at "\n" only (a carriage return inside a
// record stays part of it), each line back to bytes. An empty text holds no
// record; a text ending in "\n" ends with an empty record.
std::vector<std::string> memoRecords(std::string_view text);

// A record is text when every byte is a printable ASCII character (32-126),
// or when it is all zeros (an unused FIXED slot); others (MERGE lines,
// binary data, Latin-1 letters) are shown in hex.
bool isTextRecord(std::string_view record);
// "48 45 4C 4C 4F": the bytes of a record in hex, blank-separated.
std::string hexRecord(std::string_view record);

// The first `count` characters of UTF-8 text (a malformed byte counts as one).
std::string cutChars(std::string_view text, size_t count);

}  // namespace latin1text
