/*
 * Runs the XB checker over translated text and pairs each message with the SXB line it came from,
 * looked up in the translator's last line map. checkTranslation reads the project's XB file after
 * a build's translation and logs every finding. checkSourceText first translates editor text into
 * a ScratchFolder and checks the result while that translation's map is current. It then puts back
 * the map the user's own translation left.
 */
#include "shell/ucheckstep.h"

#include <stdlib.h>

#include <filesystem>

#include "common/fileutil.h"
#include "common/ulog.h"
#include "shell/ubuild.h"
#include "shell/umessagesource.h"
#include "translator/usxb2xb.h"

namespace ucheckstep {

std::vector<Finding> checkXbText(std::string_view xbText, bool tiBasic, bool fromTranslation) {
  xbcheck::Options options;
  options.dialect = tiBasic ? xbcheck::Dialect::TiBasic : xbcheck::Dialect::ExtendedBasic;
  std::vector<Finding> out;
  for (xbcheck::Message& m : xbcheck::check(xbText, options)) {
    // Looked up at once, in whatever map the last SXBTOXB call left; plain XB text gets 0, the
    // same as a library or generated line.
    const int32_t source = fromTranslation ? umessagesource::sourceLineOfXbLine(m.xbLine) : 0;
    out.push_back(Finding{std::move(m), source});
  }
  return out;
}

std::string formatFinding(const Finding& f, bool tiBasic) {
  return xbcheck::format(f.message, tiBasic ? xbcheck::Dialect::TiBasic : xbcheck::Dialect::ExtendedBasic,
                         f.sourceLine);
}

ScratchFolder::ScratchFolder() {
  std::error_code failed;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(failed);
  if (failed) return;
  std::string pattern = (temp / "velmora-check-XXXXXX").string();
  // mkdtemp fills in the six X's in place and makes a folder only its owner may enter; if it
  // fails, path_ stays empty and callers give up.
  if (::mkdtemp(pattern.data())) path_ = std::move(pattern);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<Finding> checkSourceText(const std::string& sxbText, const uproject::TProject& p,
                                     const std::string& programDir) {
  const ScratchFolder scratch;
  if (scratch.path().empty()) return {};
  const std::string sxb = scratch.file("source.sxb");
  const std::string xb = scratch.file("source.xb");
  if (!fileutil::writeFile(sxb, sxbText)) return {};
  // Kept before translating, since the scratch translation replaces the map that the log's
  // messages are looked up in.
  const std::vector<usxb2xb::LineOrigin> userTranslation = usxb2xb::lastLineOrigins();
  ulog::LogWriter counted(nullptr, 0);  // counts the errors as a build does, shows nothing
  bool failed = false;
  try {
    usxb2xb::SXBTOXB(sxb, xb, ubuild::fieldToInt(p.LineStart), ubuild::fieldToInt(p.LineInc),
                     ubuild::fieldToInt(p.LineGOSUB), ubuild::fieldToInt(p.LineSUB), counted.proc(),
                     ubuild::packageFile(programDir, p.Package), p.User,
                     uproject::translatorOptions(p.Debug, p.Standard, p.LCLink));
  } catch (const std::exception&) {
    failed = true;
  }
  std::vector<Finding> out;
  // Only a clean translation is checked, and still under the scratch map, so findings name lines
  // of the typed text.
  if (!failed && counted.errors() == 0) out = checkXbText(fileutil::readFile(xb).value_or(""), p.TiBas, true);
  usxb2xb::restoreLineOrigins(userTranslation);
  return out;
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
