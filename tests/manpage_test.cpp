// The man pages cannot drift from the programs: every command, subcommand
// and option that `velmora-cli --help` (and a command's own --help, where it
// has one) names stands in velmora-cli(1)'s synopsis line for that command,
// each command has its paragraph, and every option of Ovra's usage text has
// its entry in ovra(1).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tests/process.h"

namespace {

using Words = std::set<std::string>;

// The page as plain words: "\-" is "-", font changes go.
std::string plainPage(const std::string& page) {
  std::string text = strutil::replaceAll(page, "\\-", "-");
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) text = strutil::replaceAll(text, font, "");
  return text;
}

std::string readPage(const std::string& name) {
  const auto page = fileutil::readFile(sourceDir() + "/packaging/" + name);
  EXPECT_TRUE(page) << name;
  return plainPage(page.value_or(""));
}

Words optionsIn(const std::string& text) {
  Words options;
  static const std::regex option(R"((^|[\s\[|])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) options.insert((*it)[2]);
  return options;
}

// "translate" or "disk extract" -> the options its usage lines name. A usage
// entry starts two blanks in with a lower-case word; lines further in that
// begin with "[" continue it.
std::map<std::string, Words> commandsOf(const std::string& help) {
  std::map<std::string, Words> commands;
  std::string current;
  for (const std::string& line : strutil::splitLines(help)) {
    static const std::regex entry(R"(^  ([a-z]+)( [a-z]+)?\b(.*)$)");
    std::smatch m;
    if (std::regex_match(line, m, entry)) {
      current = m[1].str() + m[2].str();
      commands[current];
      for (const auto& o : optionsIn(m[3].str())) commands[current].insert(o);
    } else if (!current.empty() && strutil::startsWith(strutil::trimLeft(line), "[") && line.size() > 3 &&
               line[2] == ' ') {
      for (const auto& o : optionsIn(line)) commands[current].insert(o);
    } else {
      current.clear();
    }
  }
  return commands;
}

// The synopsis lines of "velmora-cli COMMAND": from ".B velmora-cli COMMAND"
// to the next ".br" or section.
std::string synopsisOf(const std::string& page, const std::string& command) {
  const std::string head = "\n.B velmora-cli " + command + "\n";
  const size_t at = page.find(head);
  if (at == std::string::npos) return "";
  size_t end = page.find("\n.br", at + 1);
  end = std::min(end, page.find("\n.SH", at + 1));
  return page.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size());
}

TEST(ManPages, VelmoraCliPageNamesEveryCommandAndOptionOfTheHelp) {
  const ProcessResult help = runProgram("velmora-cli", {"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  std::map<std::string, Words> commands = commandsOf(help.out);
  ASSERT_TRUE(commands.count("translate") && commands.count("build")) << help.out;
  // A command with a help text of its own adds its options.
  for (auto& [command, options] : commands) {
    if (command.find(' ') != std::string::npos) continue;
    const ProcessResult own = runProgram("velmora-cli", {command, "--help"});
    if (own.status == 0 && !own.out.empty())
      for (const auto& [sub, more] : commandsOf(own.out)) options.insert(more.begin(), more.end());
  }

  const std::string page = readPage("velmora-cli.1");
  const size_t commandsSection = page.find("\n.SH COMMANDS\n");
  ASSERT_NE(commandsSection, std::string::npos);
  const std::string described = page.substr(commandsSection, page.find("\n.SH ", commandsSection + 1) - commandsSection);
  for (const auto& [command, options] : commands) {
    SCOPED_TRACE("velmora-cli " + command);
    const std::string synopsis = synopsisOf(page, command);
    ASSERT_FALSE(synopsis.empty()) << "no synopsis line \".B velmora-cli " << command << "\"";
    const Words named = optionsIn(synopsis);
    for (const auto& option : options) EXPECT_TRUE(named.count(option)) << option << " missing from:\n" << synopsis;
    for (const auto& option : named) EXPECT_TRUE(options.count(option)) << option << " is not in --help";
    const std::string name = command.substr(0, command.find(' '));
    EXPECT_NE(described.find("\n.TP\n.B " + name + "\n"), std::string::npos) << "no paragraph for " << name;
  }
  EXPECT_NE(page.find("\n.B velmora-cli --help\n"), std::string::npos);
}

TEST(ManPages, OvraPageHasAnEntryForEveryOptionOfTheUsage) {
  const ProcessResult usage = runProgram("ovra", {});
  ASSERT_FALSE(usage.out.empty()) << usage.err;
  Words options;
  static const std::regex line(R"(^ (-[A-Za-z])\b.*$)");
  for (const std::string& l : strutil::splitLines(usage.out)) {
    std::smatch m;
    if (std::regex_match(l, m, line)) options.insert(m[1]);
  }
  ASSERT_TRUE(options.count("-I") && options.count("-R")) << usage.out;

  const std::string page = readPage("ovra.1");
  const size_t from = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  const std::string section = page.substr(from, page.find("\n.SH ", from + 1) - from);
  Words entries;
  static const std::regex entry(R"(\n\.TP\n\.B[IR]? (-[A-Za-z])\b)");
  for (std::sregex_iterator it(section.begin(), section.end(), entry), end; it != end; ++it) entries.insert((*it)[1]);
  EXPECT_EQ(entries, options) << "the OPTIONS entries of ovra(1) and the options of the usage text";
}

}  // namespace
