// Test support for the tests that drive the real window offscreen: paths of
// the build, small file helpers, the boxes the scripted dialog layer
// recorded, and a window started the way the program starts it.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "shell/window/uapp.h"
#include "shell/window/udialogs.h"
#include "shell/window/ulogview.h"
#include "shell/window/umain.h"

namespace windowtesting {

inline QString sourceDir() {
  return qEnvironmentVariable("VELMORA_SOURCE_DIR");
}
inline QString binDir() {
  return qEnvironmentVariable("VELMORA_BIN_DIR");
}

inline QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline QString readText(const QString& path) {
  return QString::fromLatin1(readBytes(path));
}

inline void writeText(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text.toLatin1());
}

// "title|text" of every box of the kind shown so far.
inline QStringList messages(udialogs::Kind kind = udialogs::Kind::Message) {
  QStringList list;
  for (const udialogs::Shown& s : udialogs::shown()) {
    if (s.kind == kind) list << s.title + "|" + s.text;
  }
  return list;
}

// The demo project copied into `folder`; returns the source's path.
inline QString copyDemo(const QString& folder) {
  QString dir = folder + "/demo";
  QDir().mkpath(dir);
  QFile::copy(sourceDir() + "/examples/demo/demo.sxb", dir + "/demo.sxb");
  QFile::copy(sourceDir() + "/examples/demo/demo.cset", dir + "/demo.cset");
  return dir + "/demo.sxb";
}

// A fresh window as the program creates it, with its settings file at
// `settingsFile`.
inline void startWindow(const QString& settingsFile, const QStringList& arguments = {}) {
  createForms(settingsFile, arguments, binDir());
  Form1->show();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

// One test case's scratch folder and scripted dialogs: begin() from the test
// class's init(), end() from its cleanup(), which also closes the window.
// Tests of what a close writes close the window themselves: with
// `closeAtEnd` false, end() only destroys it, so nothing is saved after the
// test looked.
class CaseScope {
 public:
  explicit CaseScope(bool closeAtEnd = true) : closeAtEnd_(closeAtEnd) {}
  void begin() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    udialogs::setScripted(true);
    udialogs::clearShown();
    udialogs::setFormHook(nullptr);
  }
  void end() {
    if (Form1) {
      if (closeAtEnd_) Form1->close();
      destroyForms();
    }
    dir_.reset();
  }
  QString path() const { return dir_->path(); }
  // The settings file of the case's window.
  QString settingsFile() const { return path() + "/velmora.ini"; }

 private:
  bool closeAtEnd_;
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace windowtesting
