/*
 * Sorts each argument in one left-to-right pass into option values, flags or positional arguments,
 * then answers lookups by name. number() parses a stored value as a whole number, or returns the
 * fallback when the option was not given.
 */
#include "cli/args.h"

#include "common/strutil.h"

namespace cli {

Args::Args(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
           const std::set<std::string>& flags) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (valueOptions.count(arg)) {
      if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
      values_[arg] = args[++i];
    } else if (flags.count(arg)) {
      flags_.insert(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else {
      positional_.push_back(arg);
    }
  }
}

std::optional<std::string> Args::value(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int32_t Args::number(const std::string& name, int32_t fallback) const {
  auto text = value(name);
  if (!text) return fallback;
  auto n = strutil::tryInt(*text);
  if (!n) throw UsageError("option " + name + " needs a whole number, not \"" + *text + "\"");
  return *n;
}

}  // namespace cli
