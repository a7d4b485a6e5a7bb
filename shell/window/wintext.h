// Small conversions the window's parts share: std::string <-> QString for
// file names and messages (UTF-8, as the desktop names files), and naming a
// widget so that tests find it with findChild.
#pragma once

#include <QString>
#include <string>

namespace wintext {

inline QString qs(const std::string& s) {
  return QString::fromStdString(s);
}
inline std::string ss(const QString& s) {
  return s.toStdString();
}

template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace wintext
