// Where a Velmora program finds the files it ships with. A program run from
// its build folder (or an unpacked copy) has "lib" beside it; an installed
// program ("cmake --install", the .deb) lives in PREFIX/bin and finds its
// libraries and packages in PREFIX/share/velmora/lib.
#pragma once

#include <string>

namespace appdirs {

// The folder under the prefix that holds lib/ and the examples of an
// installed program, relative to its bin/ folder.
inline constexpr const char* kInstalledDataDir = "../share/velmora/";

// The folder whose "lib" holds the standard library and the packages, with a
// trailing separator. Looked up in this order:
//   1. `programDir` itself, when a folder "lib" (any letter case) stands there;
//   2. `programDir`/../share/velmora/, when it holds such a folder;
//   3. `programDir` (a library that is then missing is reported by its reader).
std::string dataDirFor(const std::string& programDir);
// The same for the running program.
std::string dataDir();

// True when the program in `programDir` finds its libraries only in the
// installed place (step 2 above). Such a program's folder is not its own to
// write to, so its settings live in the user's configuration folder.
bool isInstalled(const std::string& programDir);

}  // namespace appdirs
