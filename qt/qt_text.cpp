/*
 * Converts between the program's byte strings and Qt's UTF-16 text, shortens byte strings at
 * character boundaries, and chooses the shared fixed-width font.
 */
#include "qt/qt_text.h"

#include <QFontDatabase>
#include <QStringDecoder>
#include <QStringList>

namespace nevra {
namespace {

constexpr int kFont2PixelSize = 11;  // fits the 8- and 9-unit (16-18 px) texts

}  // namespace

QString to_qstring(std::string_view text) {
  const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
  // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
  // input. One error sends the whole text to Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(bytes);
  if (!utf8.hasError()) return decoded;
  return QString::fromLatin1(bytes);
}

std::string to_bytes(const QString& text) { return text.toUtf8().toStdString(); }

std::string cut_to_bytes(std::string text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // text[end] is the first byte dropped. For 61 C3 A9 with a limit of 2 it is A9, so end steps
  // back to 1 and only 61 stays.
  std::size_t end = max_bytes;
  // Step back over continuation bytes (10xxxxxx) to the start of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

QFont font2() {
  QFont font;
  if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"))) {
    font = QFont(QStringLiteral("DejaVu Sans Mono"));
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  font.setPixelSize(kFont2PixelSize);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace nevra
