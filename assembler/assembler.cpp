#include "assembler.h"

#include <algorithm>
#include <memory>

#include "context.h"
#include "directives.h"
#include "expr.h"
#include "files.h"
#include "loadable.h"
#include "memimage.h"
#include "operations.h"
#include "paths.h"
#include "reports.h"
#include "strutil.h"

namespace ovra {

namespace {

void preprocessorLine(Assembler& a, std::string_view line) {
  size_t pos = 0;
  while (pos < line.size() && !isBlank(line[pos])) ++pos;
  std::string directive = upper(std::string(line.substr(0, pos)));
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  size_t start = pos;
  bool quoted = false;
  while (pos < line.size() && (quoted || !isBlank(line[pos]))) {
    if (line[pos] == '\'') quoted = !quoted;
    ++pos;
  }
  std::string operand;
  quoted = false;
  for (char c : line.substr(start, pos - start)) {
    if (c == '\'') quoted = !quoted;
    operand += quoted ? c : upper(std::string(1, c))[0];
  }

  int rc = 0;
  if (directive == "#IF") {
    ExprResult r;
    ExprOptions opts;
    opts.quietUndefined = true;
    evaluate(a, operand, r, opts);
    rc = a.conditionals.push(r.value != 0);
  } else if (directive == "#IFDEF") {
    rc = a.conditionals.push(a.symbols.find(operand) != nullptr);
  } else if (directive == "#IFNDEF") {
    rc = a.conditionals.push(a.symbols.find(operand) == nullptr);
  } else if (directive == "#ELSE") {
    rc = a.conditionals.elseBranch();
  } else if (directive == "#ENDIF") {
    rc = a.conditionals.endif();
  } else {
    rc = kErrDirective;
  }
  if (rc) a.errors.queue(rc);
  if (a.pass2()) a.listing.preprocessor(a.lineNumber(), a.conditionals.active(), line);
}

// A label of at most six name characters is its own name (it is upper case
// already); checkName is asked only about the others.
bool plainLabel(std::string_view label) {
  return !label.empty() && label.size() <= kSignificant && isLetter(label[0]) &&
         std::all_of(label.begin(), label.end(), isNameChar);
}

void defineLabel(Assembler& a, const Operation* op) {
  std::string checked;
  std::string_view name = a.st.label;
  if (!plainLabel(name)) {
    int rc = checkName(a.st.label, checked);
    if (rc) a.errors.queue(rc);
    name = checked;
  }
  if (name.empty()) return;
  Symbol* s = a.symbols.find(name);
  if (!a.pass2()) {
    if (s && (s->has(kDefined) || s->has(kExternal) || s->has(kDxop))) {
      a.st.labelExternal = s->has(kExternal);
      a.errors.queue(kErrMultiple);
      return;
    }
    if (!s) s = a.enterSymbol(std::string(name));
    s->value = a.here.loc;
    s->segment = static_cast<int16_t>(a.here.seg);
    s->flags |= kDefined;
    a.setRelocFlag(*s, a.here.reloc);
    a.st.labelSymbol = s;
    return;
  }
  if (!s) return;
  if (s->has(kExternal)) {
    a.st.labelExternal = true;
    return;
  }
  if (s->has(kDxop)) return;
  bool isEqu = op && op->handler == opEqu;
  if (s->has(kEquate)) {
    if (isEqu) a.st.labelSymbol = s;
    return;
  }
  // The operations that place their label themselves are not compared here.
  if (!(op && setsLabel(*op))) {
    uint16_t even = static_cast<uint16_t>((a.here.loc + 1) & ~1u);
    if (s->value != a.here.loc && !(s->has(kMovedEven) && s->value == even)) a.errors.report(kErrSync);
  }
  s->value = a.here.loc;
  s->segment = static_cast<int16_t>(a.here.seg);
  s->flags |= kDefined;
  a.setRelocFlag(*s, a.here.reloc);
  a.st.labelSymbol = s;
}

// Whether pass 1 reads no more of the operand than raising leaves as it is:
// an instruction looks for commas and "@" only, DATA and BYTE count the
// items between commas, TEXT the characters between apostrophes.
bool lengthIgnoresCase(const Operation* op) {
  if (!op) return false;
  if (op->format != Format::kDirective) return true;
  return op->handler == opData || op->handler == opByte || op->handler == opText;
}

void unknownMnemonic(Assembler& a) {
  a.errors.queue(kErrMnemonic);
  if (!a.pass2()) {
    a.enterSymbol(std::string(a.st.mnemonic.substr(0, kSignificant)));
  } else {
    a.listing.statement(a.lineNumber(), a.here.loc, 0x1000, a.st.text);
  }
  a.here.loc = static_cast<uint16_t>(a.here.loc + 2);
}

}  // namespace

void processLine(Assembler& a, std::string_view line) {
  a.st.label = {};
  a.st.mnemonic = {};
  a.st.operand = {};
  a.st.labelSymbol = nullptr;
  a.st.labelExternal = false;
  a.st.text = line;
  if (line.empty() || line[0] == '*') {
    if (a.pass2()) a.listing.comment(a.lineNumber(), line);
    return;
  }
  if (line[0] == '#') {
    preprocessorLine(a, line);
    a.errors.flush();
    return;
  }
  if (!a.conditionals.active()) {
    if (a.pass2()) a.listing.statement(a.lineNumber(), std::nullopt, std::nullopt, line);
    return;
  }
  // Each pass splits the line anew: keeping pass 1's fields for pass 2 saves
  // less than the memory it takes costs in page faults. Pass 1 leaves out
  // the operand of an instruction whose length does not depend on it.
  size_t operandPos = splitHead(line, a.st);
  const Operation* op = findOperation(a.st.mnemonic);
  auto starOperand = [op] { return takesGeneralOperand(op); };
  if (!a.pass2() && lengthNeedsOperand(op) && lengthIgnoresCase(op))
    splitRawOperandAt(line, a.st, operandPos, starOperand);
  else if (a.pass2() || lengthNeedsOperand(op))
    splitOperandAt(line, a.st, operandPos, starOperand);
  if (!a.st.label.empty()) defineLabel(a, op);
  if (a.st.mnemonic.empty()) {
    if (a.pass2()) a.listing.statement(a.lineNumber(), std::nullopt, std::nullopt, line);
  } else if (op) {
    op->handler(a, *op);
  } else if (Symbol* s = a.symbols.find(a.st.mnemonic); s && s->has(kDxop)) {
    assembleDxop(a, s->value);
  } else {
    unknownMnemonic(a);
  }
  a.errors.flush();
}

void runPass(Assembler& a, int pass) {
  a.pass = pass;
  a.errors.startPass(pass);
  a.conditionals.clear();
  a.endSeen = false;
  a.segments.resetCounters();
  a.here = Location{};
  a.segments.enter(a.here, kSegProgram);
  a.source.rewind();
  std::string_view line;
  while (!a.endSeen) {
    SourceReader::Read r = a.source.next(line);
    a.errors.setLine(a.lineNumber());
    a.errors.clear();
    if (r == SourceReader::Read::kError) {
      a.errors.report(kErrDsr);
      throw FatalStop{kResultInput};
    }
    if (r == SourceReader::Read::kEnd) {
      // The source ends without END: it is assembled as if END stood there.
      a.source.countLine();
      a.errors.setLine(a.lineNumber());
      if (a.pass2()) a.listing.statement(a.lineNumber(), std::nullopt, std::nullopt, "       END");
      a.errors.report(kErrEndAssumed);
      a.segments.leave(a.here);
      break;
    }
    processLine(a, line);
  }
  if (!a.conditionals.empty()) a.errors.report(kErrMissingEndif);
}

namespace {

void printVerbose(Assembler& a) {
  auto yes = [](bool b) { return b ? "Yes" : "No"; };
  const Options& o = a.options;
  std::ostream& c = a.console;
  c << format("* Source file name   : %s\n", o.input.c_str());
  c << format("* Object file name   : %s\n", o.form.empty() ? o.object.c_str() : "null");
  if (!o.form.empty()) c << format("* Output form        : %s, %s\n", o.form.c_str(), o.object.c_str());
  c << format("* List file name     : %s\n", o.list ? o.listName.c_str() : "null");
  c << format("* Define registers   : %s\n", yes(o.registers));
  c << format("* Symbol table dump  : %s\n", yes(o.symbolDump));
  c << format("* Segment table dump : %s\n", yes(o.segmentDump));
  c << format("* Compressed format  : %s\n", yes(o.compressed));
  c << format("* OVRA Config file   : %s\n", a.config.path.c_str());
  c << format("* Extensions         : %s\n", a.config.extensions.c_str());
  c << format("* Include paths      : %s\n", a.config.include.c_str());
  c << "* Defined symbols    : ";
  const auto& all = a.symbols.all();
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0 && i % 6 == 0) c << "\n" << std::string(23, ' ');
    c << format("%6.6s ", all[i]->name.c_str());
  }
  c << "\n";
}

// Object file records after pass 2: entry point, DEF and REF, end line.
void finishObject(Assembler& a) {
  a.object.flushByte();
  a.object.endRecord(a.object.itemCount() > 11);
  if (a.haveEntry) a.object.entry(a.entryValue, a.entryReloc);
  std::vector<Symbol*> linked;
  for (const auto& s : a.symbols.all())
    if (s->order > 0) linked.push_back(s);
  std::sort(linked.begin(), linked.end(), [](Symbol* x, Symbol* y) { return x->order < y->order; });
  for (Symbol* s : linked) {
    if (s->has(kExternal))
      a.object.ref(s->name, s->value, s->has(kRelocatable), s->segment);
    else if (s->has(kDef) && s->has(kDefined))
      a.object.def(s->name, s->value, s->has(kRelocatable), s->segment);
  }
  a.object.endRecord();
  a.object.endLine();
}

}  // namespace

namespace {

// Result code 3 before anything is written: an output that would replace an
// input or the other output.
void refuseOutput(Assembler& a, const std::string& name) {
  a.errorOut << format("Can't write output file <%s>\n", name.c_str());
  throw FatalStop{kResultOutput};
}

// The object and list names must differ from the source and from each other;
// a device such as /dev/null may take both.
void checkOutputNames(Assembler& a) {
  const Options& o = a.options;
  std::string input = hostPath(o.input), object = hostPath(o.object), list = hostPath(o.listName);
  if (sameFile(object, input)) refuseOutput(a, o.object);
  if (!o.list) return;
  if (sameFile(list, input)) refuseOutput(a, o.listName);
  if (sameFile(list, object) && !isCharacterDevice(object)) refuseOutput(a, o.listName);
}

// True when the output would replace a COPY file or the configuration read
// during the run.
bool outputOverInput(const Assembler& a, const std::string& name) {
  std::vector<std::string> inputs = a.source.copyPaths();
  inputs.push_back(a.config.path);
  for (const std::string& input : inputs)
    if (sameFile(hostPath(name), input) && !isCharacterDevice(input)) return true;
  return false;
}

// The object or list name that would replace a COPY file or the configuration
// read during the run, or empty.
std::string outputOverInput(const Assembler& a) {
  for (const std::string* name : {&a.options.object, &a.options.listName}) {
    if (name->empty() || (name == &a.options.listName && !a.options.list)) continue;
    if (outputOverInput(a, *name)) return *name;
  }
  return {};
}

// Builds the loadable form of an assembled program; its faults are errors of
// the run. Nothing is built from a source with errors.
void buildLoadable(Assembler& a, Form form, const ImageRecorder& recorder, std::vector<LoadFile>& files) {
  if (a.errors.count() > 0) {
    a.console << format("No %s written: the source has errors\n", formName(form));
    return;
  }
  AssembledProgram program{recorder,     a.segments,     a.symbols,   a.haveEntry,
                           a.entryValue, a.entryReloc,   a.entrySegment, a.entryName};
  std::string error;
  if (buildForm(form, program, a.options.object, files, error)) return;
  files.clear();
  for (const std::string& message : splitList(error, "\n")) a.errors.reportProgram(message);
}

// Where each file of the loadable form begins, on the console and in the listing.
void listLoadFiles(Assembler& a, const std::vector<LoadFile>& files) {
  for (const LoadFile& f : files) {
    std::string line = format("  FILE %s AT >%04X, %u BYTES\n", f.name.c_str(), static_cast<unsigned>(f.address),
                              static_cast<unsigned>(f.length));
    a.console << line;
    a.listing.always(line);
  }
}

}  // namespace

int runOvra(const std::vector<std::string>& args, const std::string& executable, std::ostream& console,
            std::ostream& errorOut, const RunHooks& hooks) {
  console << format("*%s %s\n\n", kProgramName, kVersion);
  Options options = parseOptions(args);
  if (options.usage) {
    console << usageText();
    return kResultErrors;
  }
  Assembler a(console, errorOut);
  a.options = options;
  if (hooks.makeSymbol) a.symbols.makeRecord = hooks.makeSymbol;
  // Both outputs go to temporary files that replace the old ones only when the
  // run is complete; a run that stops leaves the old files as they were.
  OutputFile objectFile, listFile;
  ImageRecorder recorder;
  std::vector<LoadFile> loadFiles;
  try {
    for (const std::string& name : options.defines) {
      bool created = false;
      Symbol* s = a.enterSymbol(name, &created);
      if (created) s->flags = kDefined;
    }
    if (options.input.empty()) {
      errorOut << "No input file\n";
      return kResultErrors;
    }
    SourceFile::Status opened = a.source.openInput(options.input);
    if (opened != SourceFile::Status::kOk) {
      errorOut << format("Can't open input file <%s>\n", options.input.c_str())
               << refusalReason(options.input, opened);
      throw FatalStop{kResultInput};
    }
    a.listing.sourceMayHoldNul = a.source.mayHoldNul();
    Form form = Form::kObject;
    if (!options.form.empty() && !parseForm(options.form, form)) {
      errorOut << format("Unknown output form <%s>: use image, cart, bin or xb\n", options.form.c_str());
      return kResultErrors;
    }
    if (a.options.object.empty()) a.options.object = defaultFormOutput(form, options.input);
    if (a.options.object.empty()) {
      errorOut << format("Name the output with -O: the source <%s> has no extension\n", options.input.c_str());
      return kResultErrors;
    }
    if (options.list && a.options.listName.empty())
      a.options.listName = replaceExtension(options.input, ".lst");
    checkOutputNames(a);
    if (form == Form::kObject) {
      if (!objectFile.create(hostPath(a.options.object))) {
        errorOut << format("Can't open output file <%s>\n", a.options.object.c_str())
                 << outputRefusalReason(hostPath(a.options.object));
        throw FatalStop{kResultOutput};
      }
      a.object.setOutput(&objectFile);
    } else if (!canCreateOutput(hostPath(a.options.object))) {
      // Refused now, before the passes, like an object file that cannot be opened.
      errorOut << format("Can't open output file <%s>\n", a.options.object.c_str())
               << outputRefusalReason(hostPath(a.options.object));
      throw FatalStop{kResultOutput};
    }
    if (options.list) {
      if (!listFile.create(hostPath(a.options.listName))) {
        errorOut << format("Can't open list file <%s>\n", a.options.listName.c_str())
                 << outputRefusalReason(hostPath(a.options.listName));
        throw FatalStop{kResultOutput};
      }
      a.listing.setOutput(&listFile);
    }
    a.config = loadConfig(configPathFor(executable));
    if (options.verbose) printVerbose(a);
    if (options.registers) {
      for (int r = 0; r < 16; ++r) {
        bool created = false;
        std::string name = "R";
        name += std::to_string(r);
        Symbol* s = a.enterSymbol(name, &created);
        if (created) {
          s->flags = kDefined;
          s->value = static_cast<uint16_t>(r);
        }
      }
    }

    runPass(a, 1);

    a.source.closeCopies();
    a.object.reset();
    a.object.header(a.segments.entry(kSegProgram).size, a.moduleName);
    for (size_t i = kSegData; i < a.segments.size(); ++i) {
      const Segment& s = a.segments.at(i);
      if (s.size != 0) a.object.common(s.size, s.name, s.number);
    }
    a.listing.heading();

    if (form != Form::kObject) {
      a.segments.recorder = &recorder;
      a.object.setRecorder(&recorder);
    }
    runPass(a, 2);
    finishObject(a);  // writes a byte still waiting for its partner: the forms need it too
    a.segments.recorder = nullptr;
    a.object.setRecorder(nullptr);
    if (form != Form::kObject) buildLoadable(a, form, recorder, loadFiles);
    writeEndReports(a);
    if (!loadFiles.empty()) listLoadFiles(a, loadFiles);
    if (std::string clash = outputOverInput(a); !clash.empty()) refuseOutput(a, clash);
    // A device takes one file; the names after it would be new files beside the device.
    if (loadFiles.size() > 1 && isCharacterDevice(hostPath(loadFiles[0].name))) refuseOutput(a, loadFiles[1].name);
    for (const LoadFile& f : loadFiles)
      if (sameFile(hostPath(f.name), hostPath(a.options.input)) ||
          (options.list && sameFile(hostPath(f.name), hostPath(a.options.listName))) ||
          outputOverInput(a, f.name))
        refuseOutput(a, f.name);
  } catch (const FatalStop& stop) {
    if (!a.symbols.empty()) consoleDump(a);
    return stop.code;
  }
  bool writeFailed = false;
  std::vector<std::pair<OutputFile*, const std::string*>> outputs{{&objectFile, &a.options.object},
                                                                  {&listFile, &a.options.listName}};
  std::vector<std::unique_ptr<OutputFile>> loadOutputs;
  for (const LoadFile& f : loadFiles) {
    loadOutputs.push_back(std::make_unique<OutputFile>());
    if (!loadOutputs.back()->create(hostPath(f.name))) {
      errorOut << format("Can't open output file <%s>\n", f.name.c_str()) << outputRefusalReason(hostPath(f.name));
      writeFailed = true;
      break;
    }
    loadOutputs.back()->write(f.bytes);
    outputs.push_back({loadOutputs.back().get(), &f.name});
  }
  for (auto [file, name] : outputs) {
    if (writeFailed || !file->isFile()) continue;
    if (!file->finish()) {
      errorOut << format("Can't write output file <%s>\n", name->c_str());
      writeFailed = true;
    }
  }
  // The console is an output too: a dump that did not reach it is lost.
  if (!writeFailed && !console.flush()) {
    errorOut << "Can't write to standard output\n";
    writeFailed = true;
  }
  // Only when all are complete do they replace the old files.
  for (auto [file, name] : outputs) {
    if (writeFailed || !file->isFile()) continue;
    if (!file->commit()) {
      errorOut << format("Can't write output file <%s>\n", name->c_str());
      writeFailed = true;
    }
  }
  if (writeFailed) return kResultOutput;
  return a.errors.count() > 0 ? kResultErrors : kResultOk;
}

}  // namespace ovra
