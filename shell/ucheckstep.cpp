#include "shell/ucheckstep.h"

#include "common/fileutil.h"
#include "shell/ubuild.h"
#include "shell/umessagesource.h"

namespace ucheckstep {

std::vector<Finding> checkXbText(std::string_view xbText, bool tiBasic, bool fromTranslation) {
  xbcheck::Options options;
  options.dialect = tiBasic ? xbcheck::Dialect::TiBasic : xbcheck::Dialect::ExtendedBasic;
  std::vector<Finding> out;
  for (xbcheck::Message& m : xbcheck::check(xbText, options)) {
    const int32_t source = fromTranslation ? umessagesource::sourceLineOfXbLine(m.xbLine) : 0;
    out.push_back(Finding{std::move(m), source});
  }
  return out;
}

std::string formatFinding(const Finding& f, bool tiBasic) {
  return xbcheck::format(f.message, tiBasic ? xbcheck::Dialect::TiBasic : xbcheck::Dialect::ExtendedBasic,
                         f.sourceLine);
}

void checkTranslation(ubuild::BuildContext& ctx) {
  const uproject::TProject& p = ctx.project;
  ctx.log->WRITELOGLINE(2, "Check " + p.FileXBtxt + " as the TI would.");
  std::string why;
  const auto text = fileutil::readFile(p.FileXBtxt, &why);
  if (!text) {
    ctx.log->WRITELOGLINE(0, "Error: Cannot read " + p.FileXBtxt + " for the check: " + why);
    return;
  }
  const std::vector<Finding> findings = checkXbText(*text, p.TiBas, true);
  for (const Finding& f : findings)
    ctx.log->WRITELOGLINE(f.message.severity == xbcheck::Severity::Error ? 0 : 1, formatFinding(f, p.TiBas));
  if (findings.empty()) ctx.log->WRITELOGLINE(2, "Check: no problems found.");
}

}  // namespace ucheckstep
