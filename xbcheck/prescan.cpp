/*
 * Walks the recorded statement events once, in program order, and reports what the pre-scan at RUN
 * would find: a SUB with no SUBEND, a SUBEND or SUBEXIT outside a SUB, OPTION BASE given twice or
 * after a DIM, and in Extended Basic the first statement outside a SUB after the first SUB. Each
 * SUB and each unconditional SUBEND closes a scope, and pairLoops then pairs FOR and NEXT within
 * that scope's events only, so loops never pair across subprograms. Each message goes through a
 * Reporter, which adds the event's line number and statement text.
 */
#include "xbcheck/prescan.h"

#include <string>

#include "common/strutil.h"

namespace xbcheck {

namespace {

struct Reporter {
  const std::vector<ProgramLine>& lines;
  std::vector<Message>& messages;
  // Messages default to RunStart; only the NEXT-without-FOR warning is dated to when its line
  // runs.
  void say(const Event& e, Severity severity, TiText text, std::string detail, When when = When::RunStart) {
    messages.push_back(
        Message{lines[e.line].number, std::string(e.statement), severity, text, when, std::move(detail)});
  }
};

// FOR and NEXT of one scope (the main program or one SUB), events [begin, end).
void pairLoops(const std::vector<Event>& events, size_t begin, size_t end, Reporter& r) {
  // A stack of the unconditional FORs still open, innermost last; its entries point into `events`.
  std::vector<const Event*> open;
  // Every FOR of the scope, conditional ones too, so that a NEXT with no open match but an earlier
  // FOR of its name is not reported.
  std::vector<std::string_view> forNames;
  const auto seenFor = [&](std::string_view name) {
    for (std::string_view n : forNames)
      if (strutil::equalsNoCase(n, name)) return true;
    return false;
  };
  // A NEXT with no variable has an empty name and is passed over here.
  for (size_t k = begin; k < end; ++k) {
    const Event& e = events[k];
    if (e.shape == Shape::For) {
      // A loop after THEN or ELSE is seldom closed on its own line's terms:
      // its NEXT counts as known, its pairing is not judged.
      if (!e.conditional) open.push_back(&e);
      forNames.push_back(e.name);
    } else if (e.shape == Shape::Next && !e.name.empty()) {
      size_t depth = open.size();
      while (depth > 0 && !strutil::equalsNoCase(open[depth - 1]->name, e.name)) --depth;
      if (depth == 0) {
        if (!seenFor(e.name))
          r.say(e, Severity::Warning, TiText::NextWithoutFor, "no FOR " + std::string(e.name) + " before it",
                When::LineRuns);
        continue;
      }
      // A NEXT after THEN or ELSE is seldom the loop's only one; it closes nothing.
      if (e.conditional) continue;
      if (depth != open.size())
        r.say(e, Severity::Warning, TiText::ForNextNesting,
              "the loop crosses the loop of " + std::string(open.back()->name));
      // Closes the matched loop and every loop opened inside it.
      open.resize(depth - 1);
    }
  }
  // A FOR still open is fine when some NEXT of its variable follows (a
  // conditional one, or one the jumps reach).
  for (const Event* f : open) {
    bool closed = false;
    // The pointer difference gives the FOR's own index; any later NEXT of its name in the scope
    // closes it, conditional or not.
    for (size_t k = static_cast<size_t>(f - events.data()) + 1; k < end && !closed; ++k)
      closed = events[k].shape == Shape::Next && strutil::equalsNoCase(events[k].name, f->name);
    if (!closed) r.say(*f, Severity::Warning, TiText::ForNextNesting, "FOR without NEXT " + std::string(f->name));
  }
}

}  // namespace

void prescanChecks(const ProgramFacts& facts, const std::vector<ProgramLine>& lines, Dialect dialect,
                   std::vector<Message>& messages) {
  Reporter r{lines, messages};
  const std::vector<Event>& events = facts.events;
  bool inSub = false;
  bool seenSub = false;
  bool illegalReported = false;
  const Event* subStart = nullptr;
  size_t scopeBegin = 0;
  bool dimSeen = false;
  // DIM and OPTION BASE order is tracked per scope: both flags are reset at each SUB.
  bool baseSeen = false;
  for (size_t k = 0; k < events.size(); ++k) {
    const Event& e = events[k];
    switch (e.shape) {
      case Shape::Sub:
        pairLoops(events, scopeBegin, k, r);
        scopeBegin = k + 1;
        // A second SUB while one is open: the missing SUBEND is reported at the earlier SUB's
        // line.
        if (inSub)
          r.say(*subStart, Severity::Error, TiText::MissingSubend,
                "SUB " + std::string(subStart->name) + " has no SUBEND before the next SUB");
        inSub = seenSub = true;
        subStart = &e;
        dimSeen = baseSeen = false;
        continue;
      case Shape::Subend:
        if (!inSub) {
          r.say(e, Severity::Warning, TiText::MustBeInSubprogram, "SUBEND without SUB");
        } else if (!e.conditional) {
          pairLoops(events, scopeBegin, k, r);
          scopeBegin = k + 1;
          inSub = false;
        }
        continue;
      case Shape::Subexit:
        if (!inSub) r.say(e, Severity::Warning, TiText::MustBeInSubprogram, "SUBEXIT outside a SUB");
        continue;
      case Shape::Dim:
        dimSeen = true;
        break;
      case Shape::OptionBase:
        if (baseSeen || dimSeen)
          r.say(e, Severity::Warning, TiText::OptionBaseError,
                baseSeen ? "OPTION BASE given twice" : "OPTION BASE after a DIM");
        baseSeen = true;
        break;
      default:
        break;
    }
    // Reported at most once per program; END, conditional statements and the SUB, SUBEND and
    // SUBEXIT events (which `continue` above) never trigger it.
    if (seenSub && !inSub && e.shape != Shape::End && !e.conditional && !illegalReported &&
        dialect == Dialect::ExtendedBasic) {
      r.say(e, Severity::Error, TiText::IllegalAfterSubprogram,
            "after the first SUB only SUB ... SUBEND blocks, remarks and END");
      illegalReported = true;
    }
  }
  // The last scope: the main program after the last SUBEND, or a SUB left open.
  pairLoops(events, scopeBegin, events.size(), r);
  if (inSub)
    r.say(*subStart, Severity::Error, TiText::MissingSubend,
          "SUB " + std::string(subStart->name) + " has no SUBEND");
}

}  // namespace xbcheck
