// Texts between the dialogs (bytes, UTF-8 or, from older settings files, Latin-1) and Qt.
#pragma once
#include <QtCore/QString>
#include <string>
#include <string_view>

namespace vantor {

inline QString ToQString(std::string_view text) {
  const QString utf8 = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Bytes that are not UTF-8 decode to replacement characters: take them as Latin-1.
  if (utf8.contains(QChar::ReplacementCharacter))
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return utf8;
}

inline std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace vantor
