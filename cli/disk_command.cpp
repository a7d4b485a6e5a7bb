// velmora-cli disk: TI disk images (sector dumps) from the command line:
// list, extract, add, remove, rename and new. A change is written only when
// every part of it succeeded, through a temporary copy renamed into place.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/args.h"
#include "cli/commands.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "disk/diskfile.h"
#include "disk/tiname.h"

namespace cli {

namespace {

// Names from an image or a TI file are printed with their control
// characters shown, so that a file cannot drive the terminal.
std::string shown(const std::string& text) {
  return strutil::showControls(text);
}

// Prints the message with its controls shown and returns the status unchanged, so callers can
// write "return refuse(...)".
int refuse(const std::string& message, int status) {
  std::cerr << "velmora-cli disk: " << shown(message) << "\n";
  return status;
}

// Gives an empty optional when the image cannot be loaded; the reason is already on standard
// error, so callers just return status 2.
std::optional<disk::DiskImage> openImage(const std::string& path) {
  std::string why;
  auto image = disk::loadImage(path, &why);
  if (!image) std::cerr << "velmora-cli disk: " << shown(why) << "\n";
  return image;
}

// Returns 0 on success, which newImage relies on when it tests the result as a condition.
int save(const std::string& path, const disk::DiskImage& image) {
  std::string why;
  if (!disk::saveImage(path, image, &why)) return refuse(why, kExitFailure);
  return kExitOk;
}

std::string listLine(const disk::FileEntry& f) {
  // When bit 0x01 of the flags is set, the records column stays blank.
  std::string records = f.fd.flags & 0x01 ? "" : std::to_string(f.records);
  char line[160];
  // Columns are the name padded to 10, the stored sector count plus one, the type padded to 11,
  // the records right-aligned in 7, and P when protected. The buffer cuts anything past 159
  // characters, and trimRight drops the blanks that empty trailing columns leave.
  std::snprintf(line, sizeof line, "%-10s %5d  %-11s %7s  %s", shown(f.fd.name).c_str(), f.fd.sectors + 1,
                f.type.c_str(), records.c_str(), f.isProtected ? "P" : "");
  return strutil::trimRight(line);
}

int listDisk(const std::vector<std::string>& argv) {
  Args args(argv, {}, {});
  if (args.positional().size() != 1) throw UsageError("disk list needs exactly one IMAGE");
  auto image = openImage(args.positional()[0]);
  if (!image) return kExitFailure;
  for (const disk::FileEntry& f : image->files()) {
    // A damaged entry shows its name and the damage instead of the normal columns.
    if (f.damage.empty())
      std::cout << listLine(f) << "\n";
    else
      std::cout << strutil::padRight(shown(f.fd.name), 10) << " damaged: " << shown(f.damage) << "\n";
  }
  const int total = image->totalSectors();
  const size_t files = image->files().size();
  // With 360 sectors in all and 20 free, this prints "340 sectors used, 20 free, 360 in all".
  std::cout << shown(image->volumeName()) << ": " << files << (files == 1 ? " file, " : " files, ")
            << total - image->freeSectors() << " sectors used, " << image->freeSectors() << " free, " << total
            << " in all (" << image->geometry().describe() << ")\n";
  for (const std::string& problem : image->problems())
    std::cerr << "velmora-cli disk: damaged: " << shown(problem) << "\n";
  // Problems found in the image go to standard error and make the status 1, even though the
  // listing was printed.
  return image->problems().empty() ? kExitOk : kExitErrors;
}

int extractFiles(const std::vector<std::string>& argv) {
  Args args(argv, {"-o", "-d"}, {"--force"});
  const auto& pos = args.positional();
  if (pos.size() < 2) throw UsageError("disk extract needs an IMAGE and at least one NAME");
  if (args.value("-o") && args.value("-d")) throw UsageError("disk extract takes -o or -d, not both");
  // -o fixes one output path, so it allows exactly one NAME after the image.
  if (args.value("-o") && pos.size() != 2) throw UsageError("-o names one output file; use -d for several");
  const std::string imagePath = pos[0];
  auto image = openImage(imagePath);
  if (!image) return kExitFailure;
  std::string dir = args.value("-d").value_or("");
  if (!dir.empty() && !fileutil::dirExists(dir))
    return refuse("folder " + dir + " does not exist", kExitFailure);
  // The trailing slash lets dir be put straight in front of each host file name.
  if (!dir.empty() && dir.back() != '/') dir += '/';

  // Every file is taken off and checked before the first one is written.
  std::vector<std::pair<std::string, std::string>> outputs;  // path, bytes
  for (size_t i = 1; i < pos.size(); ++i) {
    std::string why;
    auto bytes = image->extract(pos[i], &why);
    // Writes start only after this loop, so an early return here leaves nothing written.
    if (!bytes) return refuse(imagePath + ": " + why, kExitErrors);
    // find is dereferenced only after extract succeeded for the same name. Without -o, the TI name
    // becomes a host name inside dir, or inside the current folder when dir is empty.
    const std::string out = args.value("-o").value_or(dir + disk::hostFileName(image->find(pos[i])->fd.name));
    if (fileutil::sameFile(out, imagePath)) return refuse(out + " is the image itself", kExitFailure);
    // Two TI names that map to the same host name are refused, rather than letting the second
    // overwrite the first.
    for (const auto& earlier : outputs)
      if (earlier.first == out) return refuse(out + " would be written twice", kExitFailure);
    if (fileutil::fileExists(out) && !args.flag("--force"))
      return refuse(out + " exists; use --force to overwrite it", kExitFailure);
    // A link placed in the folder would send the file elsewhere.
    std::error_code ec;
    // Only checked with -d, where the folder rather than the user chose the final name.
    if (!dir.empty() && std::filesystem::is_symlink(out, ec) && !args.flag("--force"))
      return refuse(out + " is a symbolic link; use --force to write through it", kExitFailure);
    outputs.emplace_back(out, std::move(*bytes));
  }
  // Each path is printed after its write succeeds, and the first failed write stops with status 2.
  for (const auto& [out, bytes] : outputs) {
    if (std::string why; !fileutil::writeFile(out, bytes, &why))
      return refuse("cannot write " + out + " (" + why + ")", kExitFailure);
    std::cout << shown(out) << "\n";
  }
  return kExitOk;
}

int addFiles(const std::vector<std::string>& argv) {
  Args args(argv, {}, {"--force"});
  const auto& pos = args.positional();
  if (pos.size() < 2) throw UsageError("disk add needs an IMAGE and at least one FILE");
  const std::string imagePath = pos[0];
  disk::PutOptions options;
  // Without --force, a name already on the image comes back as PutFault::Present.
  options.replace = args.flag("--force");
  options.createMissing = false;  // "disk new" makes images, with the geometry asked for
  const disk::PutReport report =
      disk::putFilesOnImage(imagePath, std::vector<std::string>(pos.begin() + 1, pos.end()), options);
  // Faults in the image or the input files give status 2. A name already present, or a failure on
  // the disk (reported with the file it hit), gives status 1. The written files are listed only
  // when there is no fault.
  switch (report.fault) {
    case disk::PutFault::None:
      break;
    case disk::PutFault::Image:
      return refuse(imagePath + ": " + report.error, kExitFailure);
    case disk::PutFault::Input:
      return refuse(report.error, kExitFailure);
    case disk::PutFault::Present:
      return refuse(imagePath + ": " + report.error + "; use --force to replace it", kExitErrors);
    case disk::PutFault::Disk:
      return refuse(imagePath + ": " + report.file + ": " + report.error, kExitErrors);
  }
  for (const disk::PutFile& f : report.written)
    std::cout << (f.replaced ? "replaced " : "added ") << shown(f.describe()) << "\n";
  return kExitOk;
}

int removeFiles(const std::vector<std::string>& argv) {
  Args args(argv, {}, {"--force"});
  const auto& pos = args.positional();
  if (pos.size() < 2) throw UsageError("disk remove needs an IMAGE and at least one NAME");
  auto image = openImage(pos[0]);
  if (!image) return kExitFailure;
  // Names are removed from the in-memory copy one by one, and the first failure returns before
  // save, so the image file stays as it was.
  for (size_t i = 1; i < pos.size(); ++i) {
    std::string why;
    if (!image->remove(pos[i], args.flag("--force"), &why)) {
      // The hint is added by matching the end of the reason text, so it depends on the wording
      // remove() uses.
      if (strutil::endsWith(why, " is protected")) why += "; use --force to remove it";
      return refuse(pos[0] + ": " + why, kExitErrors);
    }
  }
  return save(pos[0], *image);
}

int renameFile(const std::vector<std::string>& argv) {
  Args args(argv, {}, {});
  const auto& pos = args.positional();
  if (pos.size() != 3) throw UsageError("disk rename needs IMAGE OLD NEW");
  auto image = openImage(pos[0]);
  if (!image) return kExitFailure;
  std::string why;
  if (!image->rename(pos[1], pos[2], &why)) return refuse(pos[0] + ": " + why, kExitErrors);
  return save(pos[0], *image);
}

int newImage(const std::vector<std::string>& argv) {
  Args args(argv, {"--sides", "--density", "--tracks", "--name"}, {"--force"});
  if (args.positional().size() != 1) throw UsageError("disk new needs exactly one IMAGE");
  const std::string imagePath = args.positional()[0];
  // Density defaults to single and is compared case-insensitively, so "Double" is accepted.
  const std::string densityText = strutil::lower(args.value("--density").value_or("single"));
  if (densityText != "single" && densityText != "double")
    throw UsageError("--density is single or double, not \"" + densityText + "\"");
  std::string why;
  const disk::Geometry fallback = disk::defaultGeometry();
  // A missing --sides or --tracks falls back to the default geometry. makeGeometry rejects a
  // combination it cannot build, and its reason becomes a usage error.
  auto geometry = disk::makeGeometry(args.number("--sides", fallback.sides),
                                     densityText == "single" ? disk::Density::Single : disk::Density::Double,
                                     args.number("--tracks", fallback.tracks), &why);
  if (!geometry) throw UsageError(why);
  // The volume name defaults to one made from the image path, and it is checked like any TI name.
  auto name = disk::checkedTiName(args.value("--name").value_or(disk::volumeNameFor(imagePath)), &why);
  if (!name) throw UsageError("--name: " + why);
  // This is checked after every option has been validated, so a bad option is reported before an
  // existing file.
  if (fileutil::fileExists(imagePath) && !args.flag("--force"))
    return refuse(imagePath + " exists; use --force to overwrite it", kExitFailure);
  if (int status = save(imagePath, disk::DiskImage::blank(*geometry, *name))) return status;
  std::cout << shown(imagePath) << ": " << *name << ", " << geometry->totalSectors() << " sectors ("
            << geometry->describe() << ")\n";
  return kExitOk;
}

}  // namespace

int diskCommand(const std::vector<std::string>& argv) {
  // The first argument picks the action, and the rest are parsed by that action's own Args, so
  // each action accepts only its own options.
  if (argv.empty()) throw UsageError("disk needs one of list, extract, add, remove, rename, new");
  const std::vector<std::string> rest(argv.begin() + 1, argv.end());
  const std::string& action = argv[0];
  if (action == "list") return listDisk(rest);
  if (action == "extract") return extractFiles(rest);
  if (action == "add") return addFiles(rest);
  if (action == "remove") return removeFiles(rest);
  if (action == "rename") return renameFile(rest);
  if (action == "new") return newImage(rest);
  throw UsageError("unknown disk action '" + action + "'");
}

}  // namespace cli
