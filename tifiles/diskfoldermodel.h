// The folder tree of the data-file editor: the host file system, in which
// every disk image (".dsk") is a folder of the TI files on it. Disk entries
// are read from the image's catalog when the image is first expanded and
// again when the image file changed; an image that cannot be read has no
// entries and keeps its reason for the window to show.
//
// The model offers the calls of a file-system model the window uses
// (index by path, filePath, setRootPath ...); a disk entry's path is the
// image's path, "/" and the TI name.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QIdentityProxyModel>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QFileSystemModel;

class DiskFolderModel : public QIdentityProxyModel {
  Q_OBJECT
 public:
  explicit DiskFolderModel(QObject* parent = nullptr);

  // File-system model calls, disk entries included.
  using QIdentityProxyModel::index;
  QModelIndex index(const QString& path, int column = 0) const;
  QString filePath(const QModelIndex& index) const;
  QModelIndex setRootPath(const QString& path);
  void setFilter(QDir::Filters filters);
  // Folders and disk images.
  bool isDir(const QModelIndex& index) const;

  static bool isDiskImagePath(const QString& path);
  bool isDiskImage(const QModelIndex& index) const;
  bool isDiskEntry(const QModelIndex& index) const;
  // For a disk entry: the image it is on and its TI name.
  QString imagePathOf(const QModelIndex& index) const;
  QString tiNameOf(const QModelIndex& index) const;
  // Reads the catalog again when the image file changed since it was read
  // (or always when `force`); returns why the image cannot be read, empty
  // when it can.
  QString refreshDisk(const QString& imagePath, bool force = false);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;

 signals:
  // The folder's entries were listed (the file-system model lists folders
  // in the background).
  void directoryLoaded(const QString& path);

 private:
  struct Disk;
  struct Entry {
    Disk* disk = nullptr;
    int row = 0;
    QString name;
    QString description;  // "PROGRAM, 9 sectors"
  };
  struct Disk {
    QString path;
    bool read = false;
    QString error;
    QDateTime modified;
    qint64 size = -1;
    std::vector<std::unique_ptr<Entry>> entries;
  };

  static QString diskKey(const QString& imagePath);
  // The disk of an image path, its catalog read on first use.
  Disk* diskFor(const QString& imagePath) const;
  void readCatalog(Disk& disk) const;
  const Entry* entryOf(const QModelIndex& index) const;
  QModelIndex imageIndex(const Disk& disk, int column = 0) const;

  QFileSystemModel* files_;
  mutable std::map<QString, std::unique_ptr<Disk>> disks_;
  mutable QSet<const void*> entryPointers_;
};
