// SXB and XB source as a standalone HTML page: the editor's colours (one CSS
// class per token kind of the XB scanner), line numbers and the project name,
// for posting a program on a forum or a web page. Qt-free; the window's
// Export menu and "velmora-cli html" both write it.
#pragma once

#include <string>
#include <string_view>

#include "highlighter/usynhighlighterxb.h"

namespace uhtmlexport {

// The CSS class of a token kind: "xb-comment", "xb-identifier", "xb-keyword",
// "xb-number", "xb-space", "xb-string", "xb-symbol", "xb-unknown" (end of
// line has no text and no class: nullptr).
const char* cssClassOf(uSynHighlighterXB::TokenKind kind);

// Source bytes as UTF-8 text fit for an HTML page. A text that is valid
// UTF-8 is kept; anything else is read as Latin-1, as TI files are. Control
// characters other than the tab become their visible pictures (U+2400 ...),
// so that no byte of the source is lost and the page stays valid.
std::string displayText(std::string_view bytes, bool sourceIsUtf8);
bool isValidUtf8(std::string_view bytes);

// `text` with &, <, >, " and ' replaced by character references.
std::string escapeHtml(std::string_view text);

// The whole page: `projectName` heads it, `fileName` names the source shown.
std::string sourceToHtml(std::string_view source, std::string_view projectName, std::string_view fileName);

// Where an export of `sourcePath` goes unless told otherwise: the path with
// ".html" appended (demo.sxb.html, demo.xb.html), so that the exports of the
// source and of its XB text never overwrite each other.
std::string defaultHtmlPath(const std::string& sourcePath);

}  // namespace uhtmlexport
