/*
 * Runs the whole check. Each numbered line is lexed, given the typing checks and passed to one
 * Parser, which gathers facts across lines. After that, messages from built-in calls are dropped
 * when a SUB of the same name exists, the pre-scan and cross-line checks run on the gathered
 * facts, and all messages are sorted by line number.
 */
#include "xbcheck/xbcheck.h"

#include <algorithm>
#include <string>

#include "common/strutil.h"
#include "xbcheck/crossline.h"
#include "xbcheck/lexer.h"
#include "xbcheck/parser.h"
#include "xbcheck/prescan.h"
#include "xbcheck/program.h"

namespace xbcheck {

namespace {

// What the TI stores of one line at most: its length byte counts the token
// bytes and the closing zero.
constexpr uint32_t kMaxTokenBytes = 254;

void typingChecks(const ProgramLine& line, const LexedLine& lexed, std::vector<Message>& out) {
  const auto say = [&](Severity severity, TiText text, std::string detail) {
    out.push_back(Message{line.number, std::string(line.text), severity, text, When::Typing, std::move(detail)});
  };
  if (line.number < 1 || line.number > 32767)
    say(Severity::Error, TiText::BadLineNumber, "line numbers run from 1 to 32767");
  if (lexed.unmatchedQuote) say(Severity::Warning, TiText::UnmatchedQuotes, "a string has no closing quote");
  if (!lexed.longName.empty())
    say(Severity::Warning, TiText::NameTooLong, std::string(lexed.longName) +
                                                       " has more than 15 characters, unless the variable "
                                                       "cross-reference gives it a short name");
  // The +1 is the closing zero: 253 token bytes make 254 and pass, while 254 make 255 and draw
  // LineTooLong.
  if (lexed.tokenBytes + 1 > kMaxTokenBytes)
    say(Severity::Error, TiText::LineTooLong, "more than the TI stores in one line");
}

}  // namespace

std::vector<Message> check(std::string_view text, const Options& options) {
  std::vector<Message> messages;
  std::vector<ProgramLine> lines;
  readLines(text, lines);
  ProgramFacts facts;
  Parser parser(options.dialect, facts, messages);
  LexedLine lexed;
  const bool tiBasic = options.dialect == Dialect::TiBasic;
  for (size_t k = 0; k < lines.size(); ++k) {
    lexLine(lines[k].text, tiBasic, lexed);
    typingChecks(lines[k], lexed, messages);
    parser.checkLine(lexed, lines[k].text, lines[k].number, static_cast<uint32_t>(k));
  }
  // A SUB of a built-in's name takes the built-in's place.
  if (!parser.builtinMessages_.empty() && !facts.subs.empty()) {
    // The recorded indexes refer to positions in `messages`, so dropping must happen before the
    // sort reorders them; the compaction below keeps the order of the messages it keeps.
    std::vector<bool> drop(messages.size(), false);
    for (const Parser::BuiltinMessage& b : parser.builtinMessages_)
      for (const SubDecl& s : facts.subs)
        if (strutil::equalsNoCase(s.name, b.name)) drop[b.index] = true;
    size_t kept = 0;
    for (size_t k = 0; k < messages.size(); ++k) {
      if (drop[k]) continue;
      if (kept != k) messages[kept] = std::move(messages[k]);
      ++kept;
    }
    messages.resize(kept);
  }
  prescanChecks(facts, lines, options.dialect, messages);
  crossLineChecks(facts, lines, messages);
  // A stable sort, so messages of one line keep the order in which they were made.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const Message& a, const Message& b) { return a.xbLine < b.xbLine; });
  return messages;
}

bool hasErrors(const std::vector<Message>& messages) {
  return std::any_of(messages.begin(), messages.end(),
                     [](const Message& m) { return m.severity == Severity::Error; });
}

}  // namespace xbcheck
