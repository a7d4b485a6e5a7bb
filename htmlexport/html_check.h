// Test support: checks that a page is well-formed HTML5 in the way the
// exporter writes it, so that every test of an export can ask one question.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "htmlexport/uhtmlexport.h"

namespace htmlcheck {

// Empty when the page is sound, else what is wrong with it: the doctype and
// the UTF-8 declaration, valid UTF-8 without control characters, tags that
// open and close in order, quoted attributes, and text in which every "<",
// ">" and "&" is escaped.
inline std::string problem(std::string_view html) {
  if (html.rfind("<!DOCTYPE html>\n", 0) != 0) return "no HTML5 doctype";
  if (html.find("<meta charset=\"utf-8\">") == std::string_view::npos) return "no UTF-8 declaration";
  if (!uhtmlexport::isValidUtf8(html)) return "not valid UTF-8";
  for (char c : html) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) return "control character " + std::to_string(u);
  }
  const std::vector<std::string> voidTags = {"meta", "br", "link"};
  std::vector<std::string> open;
  for (size_t i = std::string_view("<!DOCTYPE html>").size(); i < html.size(); ++i) {
    char c = html[i];
    if (c == '>') return "unescaped > at " + std::to_string(i);
    if (c == '&') {
      size_t end = html.find(';', i);
      if (end == std::string_view::npos || end - i > 8) return "bare & at " + std::to_string(i);
      std::string_view ref = html.substr(i + 1, end - i - 1);
      bool named = !ref.empty() && std::isalpha(static_cast<unsigned char>(ref[0]));
      bool numeric = ref.size() > 1 && ref[0] == '#';
      for (size_t k = 1; k < ref.size(); ++k) {
        named = named && std::isalnum(static_cast<unsigned char>(ref[k]));
        numeric = numeric && std::isdigit(static_cast<unsigned char>(ref[k]));
      }
      if (!named && !numeric) return "bad reference at " + std::to_string(i);
      continue;
    }
    if (c != '<') continue;
    size_t end = i + 1;
    bool quoted = false;
    for (; end < html.size() && (quoted || html[end] != '>'); ++end) {
      if (html[end] == '"') quoted = !quoted;
      if (html[end] == '<') return "< inside a tag at " + std::to_string(end);
    }
    if (end >= html.size()) return "unclosed tag at " + std::to_string(i);
    std::string_view tag = html.substr(i + 1, end - i - 1);
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    std::string name(tag.substr(0, tag.find(' ')));
    if (name.empty()) return "empty tag at " + std::to_string(i);
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
      open.pop_back();
    } else if (std::find(voidTags.begin(), voidTags.end(), name) == voidTags.end()) {
      open.push_back(name);
    }
    i = end;
  }
  if (!open.empty()) return "<" + open.back() + "> never closed";
  for (const char* needed : {"<html lang=", "<head>", "<title>", "<body>"})
    if (html.find(needed) == std::string_view::npos) return std::string("missing ") + needed;
  return "";
}

}  // namespace htmlcheck
