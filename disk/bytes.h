// Small helpers the disk code shares; included by its .cpp files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace disk {

// Sectors and headers are byte strings; their numbers are unsigned bytes.
inline uint8_t byteAt(std::string_view s, size_t i) {
  return static_cast<uint8_t>(s[i]);
}

// Sets the reason (when one is wanted) and returns false, so a check can
// end with `return fail(why, "...")`.
inline bool fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace disk
