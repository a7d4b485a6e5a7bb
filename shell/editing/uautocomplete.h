// The completion list of the source editor: XB keywords, the standard CALLs,
// the SUB routines of the libraries in use, the labels and CALLs of the
// source and the program's variables, and how a chosen entry is inserted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uautocomplete {

// Suffixes that tell an entry's kind; entries without one are keywords.
inline constexpr const char* kCallSuffix = " - call";
inline constexpr const char* kLabelSuffix = " - label";
inline constexpr const char* kVariableSuffix = " - variable";

// A list kept sorted with letter case ignored; an entry equal to one already
// present (letter case ignored) is not added again.
class CompletionList {
 public:
  // False when an equal entry was already present.
  bool add(std::string_view entry);
  const std::vector<std::string>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::string> entries_;
};

// The 129 built-in entries, in the order they are listed.
const std::vector<std::string>& builtInEntries();

// The pop-up's entries until the list is first rebuilt (150 entries, "CLEAR "
// with its trailing blank).
const std::vector<std::string>& designTimeEntries();

// Adds the CALL, SUB and label names of one text file (a library, a package or
// the source). Nothing happens when no file exists at `path`; a file that
// exists but cannot be read throws std::runtime_error.
void UPDATEAUTOCOMPLETEREADLIB(const std::string& path, CompletionList& list);

// The same rules over lines already in memory.
void readLibLines(const std::vector<std::string>& lines, CompletionList& list);

// What the list is built from, as the window holds it.
struct AutoCompleteSources {
  std::vector<std::string> variableNames;  // column 1 of the Variables grid's data rows
  std::string userLibrary;                 // EdFileLib
  std::string package;                     // the selected item of cbExt; empty for none
  bool standardLibrary = false;            // cbStandardLib checked
  // The standard library file; unset means the one the translator reads.
  std::optional<std::string> standardLibraryFile;
  std::string sourceFile;  // EdFileSXB: the source as last saved
};

// Rebuilds the list: the built-in entries, the variables with names longer
// than two characters, the user library, the package, the standard library
// (when checked) and the saved source, in that order.
std::vector<std::string> UPDATEAUTOCOMPLETE(const AutoCompleteSources& sources);

// The text that replaces the word being completed, which starts in column
// `wordColumn` (1-based) of `line`. A call gets "CALL " in front unless the
// four characters from column wordColumn - 5 (at least 1) contain CALL; the
// kind suffix is dropped (everything from the first "-", then trimmed).
std::string SynCompletion1CodeCompletion(std::string_view entry, std::string_view line, size_t wordColumn);

}  // namespace uautocomplete
