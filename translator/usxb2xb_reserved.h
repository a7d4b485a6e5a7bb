#pragma once

#include <string>

namespace usxb2xb {

// 742 names, each enclosed in blanks.
extern const char* const RESERVED;
bool isReservedName(const std::string& name);

}  // namespace usxb2xb
