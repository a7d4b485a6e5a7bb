/*
 * Holds a whole disk image in memory together with a decoded view of it: the files listed in the
 * descriptor index, the sector allocation and a list of problems. scan() rebuilds that view from
 * the bytes, gives each sector one owner and names every conflict; it runs at construction and
 * after every change. add, remove and rename refuse while any problem is listed. They work out the
 * new allocation on a copy, write sectors, then pass the allocation and the remaining descriptor
 * sectors to commit(), which rewrites the index and bitmap and rescans. Because of that rescan,
 * FileEntry pointers taken before a change are stale after it.
 */
#include "disk/diskimage.h"

#include <algorithm>
#include <cstdint>

#include "common/strutil.h"
#include "disk/bytes.h"
#include "disk/fiadfile.h"
#include "disk/tiname.h"
#include "tokenizer/fiadheader.h"

namespace disk {

namespace {

constexpr size_t kVolumeNameOffset = 0;
constexpr int kIndexSector = 1;
// Owner markers for scan's per-sector table; owners of 0 and up are positions in files_.
constexpr int kFree = -1;
constexpr int kVolume = -2;
// Sectors 0 and 1 are the volume's own; a file's sectors start at 2.
constexpr int kFirstFileSector = 2;
constexpr const char* kVolumeSectors =
    "the volume sectors (0 holds the volume information, 1 the file descriptor index)";

// Records of a VARIABLE file, counted the way a reader meets them: each
// sector holds length-prefixed records up to a 0xFF mark.
int countVariableRecords(std::string_view data, int sectors) {
  int records = 0;
  for (int s = 0; s < sectors; ++s) {
    const std::string_view sec = data.substr(static_cast<size_t>(s) * kSectorSize, kSectorSize);
    // Each record is a length byte and then that many bytes, so p jumps by 1 + length. Sector 03
    // 'a' 'b' 'c' 01 'x' FF counts 2: p is 0, then 4, then 6 hits 0xFF.
    for (size_t p = 0; p < sec.size() && byteAt(sec, p) != 0xFF; p += 1 + byteAt(sec, p)) ++records;
  }
  return records;
}

std::string dataOf(std::string_view image, const FileDescriptor& fd) {
  std::string data;
  data.reserve(static_cast<size_t>(fd.sectors) * kSectorSize);
  // Clusters are joined in chain order, which gives the file's data as one run of sectors.
  for (const Cluster& c : fd.clusters)
    data.append(image.substr(static_cast<size_t>(c.firstSector) * kSectorSize,
                             static_cast<size_t>(c.sectors) * kSectorSize));
  return data;
}

}  // namespace

DiskImage::DiskImage(std::string bytes, const Geometry& g)
    : bytes_(std::move(bytes)),
      geometry_(g),
      allocation_(g, std::string_view(bytes_).substr(0, kSectorSize)) {
  scan();
}

DiskImage DiskImage::blank(const Geometry& g, std::string_view volumeName) {
  // Sectors a formatter has not written yet read as 0xE5.
  std::string bytes(g.imageBytes(), static_cast<char>(0xE5));
  std::string vib(kSectorSize, '\0');
  vib.replace(kVolumeNameOffset, kNameLength, paddedName(volumeName));
  // The total sector count goes high byte first: 360 gives 0x01 0x68.
  vib[10] = static_cast<char>(g.totalSectors() >> 8);
  vib[11] = static_cast<char>(g.totalSectors() & 0xFF);
  vib[12] = static_cast<char>(g.sectorsPerTrack);
  vib.replace(13, 3, "DSK");
  vib[16] = ' ';  // not copy-protected
  vib[17] = static_cast<char>(g.tracks);
  vib[18] = static_cast<char>(g.sides);
  vib[19] = static_cast<char>(g.density() == Density::Single ? 1 : 2);
  vib.replace(kBitmapOffset, kBitmapBytes, AllocationMap::blank(g).bitmapBytes());
  bytes.replace(0, kSectorSize, vib);
  // An all-zero index has no entries, so the new image holds no files.
  bytes.replace(kSectorSize, kSectorSize, std::string(kSectorSize, '\0'));
  return DiskImage(std::move(bytes), g);
}

std::optional<DiskImage> DiskImage::fromBytes(std::string bytes, std::string* why) {
  auto g = geometryOfImage(bytes, why);
  if (!g) return std::nullopt;
  return DiskImage(std::move(bytes), *g);
}

std::string DiskImage::volumeName() const {
  return unpaddedName(sector(0).substr(kVolumeNameOffset, kNameLength));
}

std::string_view DiskImage::sector(int n) const {
  return std::string_view(bytes_).substr(static_cast<size_t>(n) * kSectorSize, kSectorSize);
}

void DiskImage::putSector(int n, std::string_view data) {
  // Longer data is cut and shorter data is padded with zeros, so the image size never changes.
  std::string s(data.substr(0, kSectorSize));
  s.resize(kSectorSize, '\0');
  bytes_.replace(static_cast<size_t>(n) * kSectorSize, kSectorSize, s);
}

std::string DiskImage::ownerName(int owner) const {
  // owner is either kVolume or a files_ position; claimSectors calls this only for sectors that
  // are not kFree.
  return owner == kVolume ? std::string("the volume sectors") : files_[owner].fd.name;
}

std::string DiskImage::indexEntryProblem(int entry, int pointer, const std::vector<int>& owner) const {
  const int total = geometry_.totalSectors();
  const std::string where = "entry " + std::to_string(entry) +
                            " of the file descriptor index points to sector " + std::to_string(pointer);
  // The range checks come before looksLikeName, so sector() is only read inside the image.
  if (pointer < kFirstFileSector) return where + ", one of " + kVolumeSectors;
  if (pointer >= total) return where + ", outside the disk's " + std::to_string(total) + " sectors";
  if (!looksLikeName(sector(pointer))) return where + ", which holds no file descriptor";
  // Only a repeated descriptor counts here; a pointer into another file's data passes and is
  // caught by claimSectors.
  if (owner[pointer] >= 0 && files_[owner[pointer]].descriptorSector == pointer)
    return where + " a second time";
  return {};
}

std::string DiskImage::claimSectors(const FileEntry& f, int self, std::vector<int>& owner) {
  const int total = geometry_.totalSectors();
  if (owner[f.descriptorSector] != kFree)
    return "its descriptor sector " + std::to_string(f.descriptorSector) + " also belongs to " +
           ownerName(owner[f.descriptorSector]);
  owner[f.descriptorSector] = self;
  // Sectors are marked in allocation_ as they are claimed, whatever the bitmap in sector 0 said.
  allocation_.useSectors(f.descriptorSector, 1);
  int held = 0;
  for (size_t k = 0; k < f.fd.clusters.size(); ++k) {
    const Cluster& c = f.fd.clusters[k];
    const std::string cluster = "cluster " + std::to_string(k + 1) + " (sectors " +
                                std::to_string(c.firstSector) + " to " +
                                std::to_string(c.firstSector + c.sectors - 1) + ")";
    // Checked before the per-sector loop, so owner is never indexed past the disk.
    if (c.firstSector < kFirstFileSector) return cluster + " reaches into " + kVolumeSectors;
    if (c.firstSector + c.sectors > total)
      return cluster + " lies outside the disk's " + std::to_string(total) + " sectors";
    for (int s = c.firstSector; s < c.firstSector + c.sectors; ++s) {
      // A sector this file already holds, either as its descriptor or from an earlier cluster,
      // means the chain loops.
      if (owner[s] == self)
        return "its cluster chain runs in a loop: sector " + std::to_string(s) + " comes twice";
      if (owner[s] != kFree)
        return "its sector " + std::to_string(s) + " also belongs to " + ownerName(owner[s]);
      // If a later check fails, the sectors claimed so far stay with this file.
      owner[s] = self;
      allocation_.useSectors(s, 1);
    }
    held += c.sectors;
  }
  // Clusters of 3 and 2 sectors hold 5, so a descriptor giving any other count is damage.
  if (held != f.fd.sectors)
    return "its descriptor gives " + std::to_string(f.fd.sectors) + " sectors, but its clusters hold " +
           std::to_string(held);
  return {};
}

void DiskImage::scan() {
  files_.clear();
  problems_.clear();
  // Starts from the bitmap in sector 0; claimSectors then marks what the files actually use.
  allocation_ = AllocationMap(geometry_, sector(0));
  // Who holds each sector: a file's position in files_, the volume, or nobody.
  std::vector<int> owner(static_cast<size_t>(geometry_.totalSectors()), kFree);
  owner[0] = owner[1] = kVolume;
  const std::string_view index = sector(kIndexSector);
  // Each index entry is a two-byte sector number, high byte first.
  const auto entry = [&index](int i) { return byteAt(index, 2 * i) << 8 | byteAt(index, 2 * i + 1); };
  for (int i = 0; i < kMaxFiles; ++i) {
    const int pointer = entry(i);
    if (pointer == 0) {
      // The index ends at its first empty entry; entries after it hold files
      // that the TI no longer sees and that a rewritten index would drop.
      int j = i + 1;
      while (j < kMaxFiles && entry(j) == 0) ++j;
      if (j < kMaxFiles)
        problems_.push_back("entry " + std::to_string(i + 1) +
                            " of the file descriptor index is empty, but entry " + std::to_string(j + 1) +
                            " after it is not");
      break;
    }
    if (std::string problem = indexEntryProblem(i + 1, pointer, owner); !problem.empty()) {
      problems_.push_back(problem);
      // A bad pointer records a problem but makes no FileEntry.
      continue;
    }
    FileEntry f;
    f.descriptorSector = pointer;
    // A chain that runs backwards becomes the file's damage, and then none of its sectors are
    // claimed.
    f.fd = decodeDescriptor(sector(pointer), &f.damage);
    f.type = typeText(f.fd.flags, f.fd.recordLength);
    f.isProtected = (f.fd.flags & fiadheader::kFlagProtected) != 0;
    // self is files_.size(), the position this entry is about to take.
    if (f.damage.empty()) f.damage = claimSectors(f, static_cast<int>(files_.size()), owner);
    // Damaged files stay in files_ so that extract can name their damage; no record count is
    // worked out for them.
    if (!f.damage.empty())
      problems_.push_back(f.fd.name + ": " + f.damage);
    else if (f.fd.flags & fiadheader::kFlagProgram)
      f.records = 0;
    else if (f.fd.flags & fiadheader::kFlagVariable)
      f.records = countVariableRecords(dataOf(bytes_, f.fd), f.fd.sectors);
    else
      f.records = f.fd.level3Records;
    files_.push_back(std::move(f));
  }
}

const FileEntry* DiskImage::find(std::string_view name) const {
  // An exact name wins first; otherwise a match without regard to case counts only when it is the
  // only one.
  for (const FileEntry& f : files_)
    if (f.fd.name == name) return &f;
  const FileEntry* found = nullptr;
  for (const FileEntry& f : files_) {
    if (!strutil::equalsNoCase(f.fd.name, name)) continue;
    if (found) return nullptr;  // ambiguous: only the exact spelling selects
    found = &f;
  }
  return found;
}

std::optional<std::string> DiskImage::extract(std::string_view name, std::string* why) const {
  const FileEntry* f = find(name);
  if (!f) {
    fail(why, "no file " + std::string(name) + " on the disk");
    return std::nullopt;
  }
  if (!f->damage.empty()) {
    fail(why, f->fd.name + " is damaged: " + f->damage);
    return std::nullopt;
  }
  return tifilesFile(f->fd, dataOf(bytes_, f->fd));
}

bool DiskImage::refuseWhenDamaged(std::string* why) const {
  // Returns true when it refuses; the reason names only the first problem.
  if (problems_.empty()) return false;
  fail(why, "the image is damaged (" + problems_.front() + "); it is not changed");
  return true;
}

std::vector<int> DiskImage::descriptorSectorsExcept(const FileEntry* left) const {
  std::vector<int> sectors;
  for (const FileEntry& f : files_)
    if (&f != left) sectors.push_back(f.descriptorSector);
  return sectors;
}

void DiskImage::commit(const AllocationMap& allocation, std::vector<int> descriptorSectors) {
  // The index is searched by name, so it stays sorted by the padded names.
  std::sort(descriptorSectors.begin(), descriptorSectors.end(), [this](int a, int b) {
    return sector(a).substr(0, kNameLength) < sector(b).substr(0, kNameLength);
  });
  std::string index(kSectorSize, '\0');
  // Entries past the last file stay zero, which ends the index for scan.
  for (size_t i = 0; i < descriptorSectors.size(); ++i) {
    index[2 * i] = static_cast<char>(descriptorSectors[i] >> 8);
    index[2 * i + 1] = static_cast<char>(descriptorSectors[i] & 0xFF);
  }
  putSector(kIndexSector, index);
  bytes_.replace(kBitmapOffset, kBitmapBytes, allocation.bitmapBytes());
  // Rebuilds files_ and allocation_, so every FileEntry pointer taken before this call is stale.
  scan();
}

bool DiskImage::add(std::string_view fiadFile, std::string_view tiName, bool replace, std::string* why) {
  if (refuseWhenDamaged(why)) return false;
  auto name = checkedTiName(tiName, why);
  if (!name) return false;
  auto content = readFiadFile(fiadFile, *name, why);
  if (!content) return false;
  return add(*content, *name, replace, why);
}

bool DiskImage::add(const FiadContent& content, std::string_view tiName, bool replace, std::string* why) {
  if (refuseWhenDamaged(why)) return false;
  auto name = checkedTiName(tiName, why);
  if (!name) return false;
  const FileEntry* old = nullptr;
  for (const FileEntry& f : files_)
    if (f.fd.name == *name) old = &f;
  if (old && !replace) return fail(why, *name + " is already on the disk");
  if (!old && static_cast<int>(files_.size()) >= kMaxFiles)
    return fail(why, "Directory full: a disk holds at most 127 files");

  // Works on a copy, so on any failure below allocation_ and the bytes stay as they were.
  AllocationMap plan = allocation_;
  if (old) {
    // The old file's sectors count as free, so its replacement may reuse them.
    plan.freeSectors(old->descriptorSector, 1);
    for (const Cluster& c : old->fd.clusters) plan.freeSectors(c.firstSector, c.sectors);
  }
  const int perUnit = geometry_.sectorsPerUnit();
  const int sectors = content.fields.sectors;
  if (content.data.size() < static_cast<size_t>(sectors) * kSectorSize)
    return fail(why, *name + " holds less data than its " + std::to_string(sectors) + " sectors");
  // One unit for the descriptor plus the data rounded up to whole units. With 2 sectors per unit
  // and 5 data sectors: 2 + 6 = 8.
  const int needed = perUnit + (sectors + perUnit - 1) / perUnit * perUnit;
  const int available = plan.freeSectorCount();
  auto descriptor = plan.findDescriptorSector();
  if (needed > available || !descriptor)
    return fail(why, "Disk full: " + *name + " needs " + std::to_string(needed) + " sectors, " +
                         std::to_string(available) + " are free");
  // The descriptor sector is taken first, so the data clusters cannot land on it.
  plan.useSectors(*descriptor, 1);
  auto clusters = plan.findDataClusters(sectors);
  if (!clusters)
    return fail(why, "Disk full: " + *name + " needs " + std::to_string(needed) + " sectors, " +
                         std::to_string(available) + " are free");
  if (clusters->size() > kMaxClusters)
    return fail(why, "the free space is too scattered: " + *name + " would need " +
                         std::to_string(clusters->size()) + " pieces, a file can have 76");

  // Nothing is written before this point; every check above returns with the image unchanged.
  FileDescriptor fd = content.fields;
  fd.name = *name;
  fd.clusters = *clusters;
  size_t from = 0;
  for (const Cluster& c : fd.clusters) {
    for (int s = 0; s < c.sectors; ++s, from += kSectorSize)
      putSector(c.firstSector + s, std::string_view(content.data).substr(from, kSectorSize));
    plan.useSectors(c.firstSector, c.sectors);
  }
  // encodeDescriptor cannot return nullopt here, because the chain length was checked against 76
  // above.
  putSector(*descriptor, *encodeDescriptor(fd));
  // The old descriptor leaves the index and the new one joins it.
  std::vector<int> descriptors = descriptorSectorsExcept(old);
  descriptors.push_back(*descriptor);
  commit(plan, std::move(descriptors));
  return true;
}

bool DiskImage::remove(std::string_view name, bool evenIfProtected, std::string* why) {
  if (refuseWhenDamaged(why)) return false;
  const FileEntry* f = find(name);
  if (!f) return fail(why, "no file " + std::string(name) + " on the disk");
  if (f->isProtected && !evenIfProtected) return fail(why, f->fd.name + " is protected");
  AllocationMap plan = allocation_;
  plan.freeSectors(f->descriptorSector, 1);
  for (const Cluster& c : f->fd.clusters) plan.freeSectors(c.firstSector, c.sectors);
  // Only the allocation and the index change; the file's sectors keep their bytes.
  commit(plan, descriptorSectorsExcept(f));
  return true;
}

bool DiskImage::rename(std::string_view oldName, std::string_view newName, std::string* why) {
  if (refuseWhenDamaged(why)) return false;
  const FileEntry* f = find(oldName);
  if (!f) return fail(why, "no file " + std::string(oldName) + " on the disk");
  auto name = checkedTiName(newName, why);
  if (!name) return false;
  // f itself is skipped, so a rename that changes only the case of a name goes through.
  for (const FileEntry& other : files_)
    if (&other != f && other.fd.name == *name) return fail(why, *name + " is already on the disk");
  std::string descriptor(sector(f->descriptorSector));
  descriptor.replace(0, kNameLength, paddedName(*name));
  putSector(f->descriptorSector, descriptor);
  // The allocation does not change; commit still runs to re-sort the index under the new name.
  commit(allocation_, descriptorSectorsExcept(nullptr));
  return true;
}

}  // namespace disk
