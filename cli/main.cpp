// velmora-cli: Velmora's tool chain from the command line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"

namespace {

// Printed to standard output by runCommand for "--help", "-h" or "help" and for a call with no
// arguments at all.
const char* const kUsage =
    "Usage: velmora-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  translate SOURCE.sxb [-o XBFILE] [--start N] [--inc N] [--gosub N] [--sub N]\n"
    "            [--package FILE] [--userlib FILE] [--no-stdlib] [--no-debug] [--lclink]\n"
    "            [--charset FILE.cset] [-v LEVEL]\n"
    "      Translates Structured Extended BASIC into numbered XB text (default XBFILE:\n"
    "      the source with extension .xb; numbering 100, 10, 20000, 30000; debug lines\n"
    "      and the standard library on; verbosity 2).\n"
    "\n"
    "  tokenize XBFILE [--program FILE] [--merge FILE] [--xref FILE]\n"
    "           [--mem auto|IV254|Files(3)|Files(2)|Files(1)|Files(0)] [--tibasic] [-v LEVEL]\n"
    "      Turns numbered XB text into a PROGRAM (or long) file, a MERGE file and the\n"
    "      variable cross-reference; a file not named is not written. Exit status 1\n"
    "      when the tokenizer fails (its return code is printed).\n"
    "\n"
    "  build PROJECT.xbp|SOURCE.sxb [--trust-project] [--post-process] [-v LEVEL]\n"
    "      Runs \"Build Project\" as the window does, with the project's settings (a\n"
    "      source without a project file gets the defaults) and its character set.\n"
    "      The project's post-processing command runs, and outputs it names outside\n"
    "      its folder are written, only with --trust-project (--post-process allows\n"
    "      the command alone).\n"
    "\n"
    "  tidbit SOURCE [-o XBFILE] [--start N] [--inc N] [-v LEVEL]\n"
    "      Translates TidBit-style labelled BASIC into numbered XB text.\n"
    "\n"
    "  import XBFILE [-o SXBFILE] [--force]\n"
    "      Turns a numbered XB program into SXB with generated labels (default:\n"
    "      the XB file with extension .sxb; an existing file is kept unless --force).\n"
    "      A TI program file (PROGRAM image, long or MERGE) is listed first.\n"
    "\n"
    "  list FILE [-o XBFILE]\n"
    "      Lists a TI program file (PROGRAM image, long or MERGE program; TIFILES,\n"
    "      V9T9 or no header) as numbered XB text, the way the TI's LIST prints it\n"
    "      (standard output without -o). Exit status 1 for a damaged or foreign\n"
    "      file; what could be listed is still written.\n"
    "\n"
    "  disk list IMAGE\n"
    "  disk extract IMAGE NAME... [-o FILE|-d DIR] [--force]\n"
    "  disk add IMAGE FILE... [--force]\n"
    "  disk remove IMAGE NAME... [--force]\n"
    "  disk rename IMAGE OLD NEW\n"
    "  disk new IMAGE [--sides 1|2] [--density single|double] [--tracks 40|80] [--name NAME]\n"
    "           [--force]\n"
    "      TI disk images (.dsk sector dumps). list prints one file a line (name,\n"
    "      sectors with the descriptor, type, records, P when protected) and a\n"
    "      summary. extract writes TIFILES files named after the TI files (into DIR,\n"
    "      or FILE for a single NAME). add takes TIFILES or V9T9 files under the name\n"
    "      in their header, else their file name in upper case (10 characters);\n"
    "      --force replaces a file of that name. remove keeps protected files\n"
    "      unless --force. new formats a blank image (default: 2 sides, single\n"
    "      density, 40 tracks, the image's file name as volume name). A change is\n"
    "      written only when all of it succeeds; exit status 1 when the image is\n"
    "      damaged or refuses it (disk full, name taken or unknown).\n"
    "\n"
    "  check FILE [--tibasic]\n"
    "      Checks a program as the TI-99/4A would: XB text, an SXB source (translated\n"
    "      first with its project's settings) or a project. One message a line on\n"
    "      standard output, naming the XB line (and the SXB line) and when the TI\n"
    "      would notice. Exit status 1 when any message is an error.\n"
    "\n"
    "  html FILE [-o OUT.html]\n"
    "      Writes SXB or XB text (or a project's source) as a standalone HTML page\n"
    "      with the editor's colours and line numbers (default OUT: FILE.html).\n"
    "\n"
    "  screen export NAME.scr SCREEN [--form hchar|data|display] [--program]\n"
    "                [--charset C.cset] [-o FILE] [--window ROW,COL] [--sub NAME]\n"
    "      Writes the SXB routine that draws a screen of a screens file (a labelled\n"
    "      GOSUB routine, or a SUB with --sub; default form hchar), or with --program\n"
    "      a whole program that shows it until a key is pressed. --charset adds the\n"
    "      CALL CHAR lines of the characters it shows; --window picks the 32x24\n"
    "      window of a larger map (default 1,1). Standard output without -o.\n"
    "\n"
    "Log lines up to the verbosity (0..5) go to standard error.\n"
    "Exit status: 0 no error, 1 errors were logged, 2 usage error or a file that\n"
    "cannot be opened or written (inputs must be regular files of at most 16 MB;\n"
    "an output may not be one of the inputs).\n";

// One row of the dispatch table: `name` is compared exactly and case-sensitively with the first
// argument, and `run` receives the arguments after it.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};

// Searched in order by runCommand and the first exact name wins. A new command needs a row here
// and its text in kUsage.
const Command kCommands[] = {
    {"translate", cli::translateCommand}, {"tokenize", cli::tokenizeCommand}, {"build", cli::buildCommand},
    {"tidbit", cli::tidbitCommand},       {"import", cli::importCommand},
    {"list", cli::listCommand},
    {"disk", cli::diskCommand},
    {"html", cli::htmlCommand},
    {"check", cli::checkCommand},
    {"screen", cli::screenCommand},
};

// Runs the command named first; the exit status it gives.
int runCommand(const std::vector<std::string>& args);

// Output that could not be written is a failure, as with the coreutils
// (`velmora-cli --help > /dev/full`): the buffers are flushed here, where the
// error can still change the exit status.
int finish(int status) {
  // The C++ stream is flushed first, so the C buffer under it holds everything before fflush and
  // ferror judge it.
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // errno may be unset when only the stream state failed, so EIO stands in for the message.
    std::cerr << "velmora-cli: write error: " << std::strerror(errno ? errno : EIO) << "\n";
    // A failure status already set is kept; only a success becomes kExitErrors, so a help text
    // sent to a full device does not end with 0.
    return status == cli::kExitOk ? cli::kExitErrors : status;
  }
  // Standard error is checked the same way, but with no message, since a message there could not
  // be written either.
  std::cerr.flush();
  if (!std::cerr || std::fflush(stderr) != 0 || std::ferror(stderr)) {
    return status == cli::kExitOk ? cli::kExitErrors : status;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name in argv[0] is dropped. finish runs before either exit path, so a write error
  // still decides the status.
  const int status = finish(runCommand(std::vector<std::string>(argv + 1, argv + argc)));
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer the ordinary return lets static destructors run before the leak check.
  // Otherwise _Exit skips them and atexit handlers, so the flushing in finish is the only flush
  // the output gets.
  return status;  // the leak check runs at exit
#else
  // Every file is closed and the console flushed by now: taking apart the
  // engines' tables on the way out would only cost time (a tenth of a
  // millisecond after a build).
  std::_Exit(status);
#endif
}

namespace {

int runCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    // A bare call prints the usage but fails; an explicit help request succeeds.
    return args.empty() ? cli::kExitFailure : cli::kExitOk;
  }
  for (const Command& command : kCommands) {
    if (args[0] != command.name) continue;
    try {
      // The command name is dropped: "list prog.bin -o p.xb" calls listCommand with {"prog.bin",
      // "-o", "p.xb"}.
      return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const cli::UsageError& e) {
      std::cerr << "velmora-cli " << command.name << ": " << e.what() << "\nTry 'velmora-cli --help'.\n";
      return cli::kExitFailure;
    } catch (const std::exception& e) {
      std::cerr << "velmora-cli " << command.name << ": " << e.what() << "\n";
      return cli::kExitFailure;
    }
  }
  // Reached only when no row of kCommands matched.
  std::cerr << "velmora-cli: unknown command '" << args[0] << "'\nTry 'velmora-cli --help'.\n";
  return cli::kExitFailure;
}

}  // namespace
