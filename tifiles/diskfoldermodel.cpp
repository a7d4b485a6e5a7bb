/*
 * Wraps a QFileSystemModel in an identity proxy and hangs the files of each ".dsk" image under
 * that image's row, as if the image were a folder. Image rows come from the file-system model.
 * Their child rows are Entry objects owned by one Disk per image, kept in disks_ under a cleaned
 * absolute path and read lazily through diskFor. A child index carries its Entry as internal
 * pointer, and entryPointers_ holds every live Entry so entryOf can tell these indexes from proxy
 * ones. Most overrides check for an entry first, then for an image, then defer to the proxy.
 */
#include "tifiles/diskfoldermodel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>

#include "disk/diskfile.h"

namespace {

// Host paths go through the local file-name encoding; messages and type names from the disk code
// are taken as UTF-8.
std::string pathBytes(const QString& s) {
  return QFile::encodeName(s).toStdString();
}
QString text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A TI name is printable ASCII; anything else is shown as Latin-1 so that
// the name can be given back byte for byte.
QString tiNameText(const std::string& s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

DiskFolderModel::DiskFolderModel(QObject* parent) : QIdentityProxyModel(parent) {
  files_ = new QFileSystemModel(this);
  files_->setObjectName("DirFileSystem");
  setSourceModel(files_);
  connect(files_, &QFileSystemModel::directoryLoaded, this, &DiskFolderModel::directoryLoaded);
}

bool DiskFolderModel::isDiskImagePath(const QString& path) {
  return QFileInfo(path).suffix().compare("dsk", Qt::CaseInsensitive) == 0;
}

// An index of another model, or a pointer not in entryPointers_, is not an entry; the set lookup
// keeps a file-system internal pointer from being cast to Entry.
const DiskFolderModel::Entry* DiskFolderModel::entryOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  const void* p = index.internalPointer();
  return entryPointers_.contains(p) ? static_cast<const Entry*>(p) : nullptr;
}

bool DiskFolderModel::isDiskEntry(const QModelIndex& index) const {
  return entryOf(index) != nullptr;
}

bool DiskFolderModel::isDiskImage(const QModelIndex& index) const {
  if (!index.isValid() || isDiskEntry(index)) return false;
  const QModelIndex source = mapToSource(index);
  return !files_->isDir(source) && isDiskImagePath(files_->filePath(source));
}

QString DiskFolderModel::imagePathOf(const QModelIndex& index) const {
  const Entry* e = entryOf(index);
  return e ? e->disk->path : QString();
}

QString DiskFolderModel::tiNameOf(const QModelIndex& index) const {
  const Entry* e = entryOf(index);
  return e ? e->name : QString();
}

// One key per image, however its path was written.
QString DiskFolderModel::diskKey(const QString& imagePath) {
  return QDir::cleanPath(QFileInfo(imagePath).absoluteFilePath());
}

// Paths such as "d/../x.dsk" and "x.dsk" seen from the same folder share one Disk through diskKey.
// A method marked const still fills the mutable map and reads the catalog on first use.
DiskFolderModel::Disk* DiskFolderModel::diskFor(const QString& imagePath) const {
  const QString key = diskKey(imagePath);
  auto& slot = disks_[key];
  if (!slot) {
    slot = std::make_unique<Disk>();
    slot->path = key;
  }
  if (!slot->read) readCatalog(*slot);
  return slot.get();
}

// Old entries leave entryPointers_ before they are freed, so no stale index is taken for an entry.
// Time and size are stored even when loading fails, so refreshDisk does not read an unchanged
// broken image again.
void DiskFolderModel::readCatalog(Disk& disk) const {
  for (const auto& e : disk.entries) entryPointers_.remove(e.get());
  disk.entries.clear();
  disk.error.clear();
  disk.read = true;
  const QFileInfo info(disk.path);
  disk.modified = info.lastModified();
  disk.size = info.size();
  std::string why;
  const std::optional<disk::DiskImage> image = disk::loadImage(pathBytes(disk.path), &why);
  if (!image) {
    disk.error = text(why);
    return;
  }
  for (const disk::FileEntry& f : image->files()) {
    auto e = std::make_unique<Entry>();
    e->disk = &disk;
    // The row equals the position in entries, which index(row, ...) relies on.
    e->row = static_cast<int>(disk.entries.size());
    e->name = tiNameText(f.fd.name);
    e->description = text(f.type) + QString(", %1 sectors").arg(f.fd.sectors);
    if (f.isProtected) e->description += ", protected";
    if (!f.damage.empty()) e->description += ", damaged: " + text(f.damage);
    entryPointers_.insert(e.get());
    disk.entries.push_back(std::move(e));
  }
}

// An image not yet known or not yet read is simply read, without row signals, since its rows were
// never announced.
QString DiskFolderModel::refreshDisk(const QString& imagePath, bool force) {
  auto it = disks_.find(diskKey(imagePath));
  if (it == disks_.end() || !it->second->read) return diskFor(imagePath)->error;
  Disk& disk = *it->second;
  const QFileInfo info(disk.path);
  // An unchanged modification time and size return the stored reason without reading.
  if (!force && info.lastModified() == disk.modified && info.size() == disk.size) return disk.error;
  // The old entries go first, so that no index points at an entry that is gone.
  const QModelIndex parent = imageIndex(disk);
  if (!disk.entries.empty() && parent.isValid()) {
    beginRemoveRows(parent, 0, static_cast<int>(disk.entries.size()) - 1);
    for (const auto& e : disk.entries) entryPointers_.remove(e.get());
    disk.entries.clear();
    endRemoveRows();
  }
  // Read without announcing, then announce the rows read.
  readCatalog(disk);
  if (!disk.entries.empty() && parent.isValid()) {
    // Entries are held aside while beginInsertRows runs, so rowCount still reports zero rows, and
    // are moved back before endInsertRows.
    std::vector<std::unique_ptr<Entry>> read = std::move(disk.entries);
    disk.entries.clear();
    beginInsertRows(parent, 0, static_cast<int>(read.size()) - 1);
    disk.entries = std::move(read);
    endInsertRows();
  }
  return disk.error;
}

QModelIndex DiskFolderModel::imageIndex(const Disk& disk, int column) const {
  return mapFromSource(files_->index(disk.path, column));
}

QModelIndex DiskFolderModel::index(const QString& path, int column) const {
  const QFileInfo info(path);
  const QString folder = info.path();
  // A path whose folder is an existing .dsk file names a disk entry. Its last part is matched
  // against TI names exactly, and no match gives an invalid index rather than a file-system one.
  if (isDiskImagePath(folder) && QFileInfo(folder).isFile()) {
    const Disk* disk = diskFor(folder);
    for (const auto& e : disk->entries) {
      if (e->name == info.fileName()) return index(e->row, column, imageIndex(*disk));
    }
    return QModelIndex();
  }
  return mapFromSource(files_->index(path, column));
}

QString DiskFolderModel::filePath(const QModelIndex& index) const {
  if (const Entry* e = entryOf(index)) return e->disk->path + "/" + e->name;
  return files_->filePath(mapToSource(index));
}

QModelIndex DiskFolderModel::setRootPath(const QString& path) {
  return mapFromSource(files_->setRootPath(path));
}

void DiskFolderModel::setFilter(QDir::Filters filters) {
  files_->setFilter(filters);
}

bool DiskFolderModel::isDir(const QModelIndex& index) const {
  if (isDiskEntry(index)) return false;
  return isDiskImage(index) || files_->isDir(mapToSource(index));
}

QModelIndex DiskFolderModel::index(int row, int column, const QModelIndex& parent) const {
  if (isDiskEntry(parent)) return QModelIndex();
  if (isDiskImage(parent)) {
    // Reads the catalog if needed; row and column must fit the entries and the file-system column
    // count.
    const Disk* disk = diskFor(files_->filePath(mapToSource(parent)));
    if (row < 0 || row >= static_cast<int>(disk->entries.size()) || column < 0 ||
        column >= columnCount(parent))
      return QModelIndex();
    return createIndex(row, column, disk->entries[static_cast<size_t>(row)].get());
  }
  return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex DiskFolderModel::parent(const QModelIndex& child) const {
  if (const Entry* e = entryOf(child)) return imageIndex(*e->disk);
  return QIdentityProxyModel::parent(child);
}

QModelIndex DiskFolderModel::sibling(int row, int column, const QModelIndex& index) const {
  if (isDiskEntry(index)) return this->index(row, column, parent(index));
  return QIdentityProxyModel::sibling(row, column, index);
}

int DiskFolderModel::rowCount(const QModelIndex& parent) const {
  if (isDiskEntry(parent)) return 0;
  // Only column 0 of an image has rows, as hasChildren also reports.
  if (parent.column() <= 0 && isDiskImage(parent))
    return static_cast<int>(diskFor(files_->filePath(mapToSource(parent)))->entries.size());
  return QIdentityProxyModel::rowCount(parent);
}

int DiskFolderModel::columnCount(const QModelIndex& parent) const {
  // Entries and images report the file-system model's top-level column count, so their rows are as
  // wide as file rows; data fills only column 0.
  if (isDiskEntry(parent) || isDiskImage(parent)) return files_->columnCount(QModelIndex());
  return QIdentityProxyModel::columnCount(parent);
}

bool DiskFolderModel::hasChildren(const QModelIndex& parent) const {
  if (isDiskEntry(parent)) return false;
  // An image shows its expander before its catalog is read.
  if (isDiskImage(parent)) return parent.column() <= 0;
  return QIdentityProxyModel::hasChildren(parent);
}

bool DiskFolderModel::canFetchMore(const QModelIndex& parent) const {
  // Image rows come from the catalog, so nothing is fetched from the file-system model for them.
  if (isDiskEntry(parent) || isDiskImage(parent)) return false;
  return QIdentityProxyModel::canFetchMore(parent);
}

void DiskFolderModel::fetchMore(const QModelIndex& parent) {
  if (isDiskEntry(parent) || isDiskImage(parent)) return;
  QIdentityProxyModel::fetchMore(parent);
}

QVariant DiskFolderModel::data(const QModelIndex& index, int role) const {
  if (const Entry* e = entryOf(index)) {
    if (index.column() != 0) return QVariant();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return e->name;
      case Qt::ToolTipRole:
        return e->description;
      case Qt::DecorationRole:
        return QFileIconProvider().icon(QFileIconProvider::File);
      default:
        return QVariant();
    }
  }
  // An image shows a folder icon; all its other data comes from the file-system model.
  if (role == Qt::DecorationRole && index.column() == 0 && isDiskImage(index))
    return QFileIconProvider().icon(QFileIconProvider::Folder);
  return QIdentityProxyModel::data(index, role);
}

Qt::ItemFlags DiskFolderModel::flags(const QModelIndex& index) const {
  if (isDiskEntry(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // The file-system side marks every file as childless; an image is not.
  if (isDiskImage(index)) return QIdentityProxyModel::flags(index) & ~Qt::ItemNeverHasChildren;
  return QIdentityProxyModel::flags(index);
}

QModelIndex DiskFolderModel::mapToSource(const QModelIndex& proxyIndex) const {
  // Disk entries have no file of their own.
  if (isDiskEntry(proxyIndex)) return QModelIndex();
  return QIdentityProxyModel::mapToSource(proxyIndex);
}
