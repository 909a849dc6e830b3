#include "toolkit/core/display_text.h"

#include <QStringDecoder>
#include <algorithm>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/windows1250.h"

namespace toolkit {
namespace {

bool isAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

QByteArrayView viewOf(std::string_view bytes) {
  return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// A byte-order mark stays a character wherever it stands, so that every
// line decodes the same whether it is read alone or with the rest.
constexpr auto kUtf8Flags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Nothing when the bytes are not valid UTF-8.
std::optional<QString> decodedAsUtf8(std::string_view bytes) {
  // A decoder's error flag stays set once raised: each check needs its own.
  QStringDecoder utf8(QStringConverter::Utf8, kUtf8Flags);
  // decode() is lazy: the conversion, and so the error check, happens only
  // once its result becomes a QString.
  QString text = utf8.decode(viewOf(bytes));
  if (utf8.hasError()) return std::nullopt;
  return text;
}

}  // namespace

CodePage codePageOf(std::string_view line) {
  // Checked without decoding: the view asks this of enormous lines.
  return viewOf(line).isValidUtf8() ? CodePage::kUtf8 : CodePage::kWindows1250;
}

std::optional<std::string> encodedIn(CodePage codePage, std::string_view utf8) {
  if (codePage == CodePage::kUtf8) return std::string(utf8);
  if (isAscii(utf8)) return std::string(utf8);
  const std::optional<QString> text = decodedAsUtf8(utf8);
  if (!text) return std::nullopt;
  return encodedAsWindows1250(*text);
}

QString decodedIn(CodePage codePage, std::string_view bytes) {
  if (codePage == CodePage::kWindows1250) return decodedAsWindows1250(bytes);
  QStringDecoder utf8(QStringConverter::Utf8, kUtf8Flags);
  return utf8.decode(viewOf(bytes));
}

QString decodedLine(std::string_view line) {
  if (isAscii(line)) return QString::fromLatin1(viewOf(line));
  if (std::optional<QString> text = decodedAsUtf8(line)) return *std::move(text);
  return decodedAsWindows1250(line);
}

QString displayText(std::string_view bytes) {
  // Most texts are UTF-8 throughout: one decoding then serves every line.
  if (std::optional<QString> text = decodedAsUtf8(bytes)) return *std::move(text);
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  std::size_t from = 0;
  while (from <= bytes.size()) {
    const std::size_t lineBreak = std::min(bytes.find_first_of("\r\n", from), bytes.size());
    text += decodedLine(bytes.substr(from, lineBreak - from));
    if (lineBreak == bytes.size()) break;
    const bool crLf = bytes.substr(lineBreak, 2) == "\r\n";
    text += crLf ? QStringLiteral("\r\n") : QString(QLatin1Char(bytes[lineBreak]));
    from = lineBreak + (crLf ? 2 : 1);
  }
  return text;
}

QString displayPath(std::string_view bytes) {
  QString text;
  std::size_t from = 0;
  for (;;) {
    const auto separator = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                        bytes.end(), platform::isPathSeparator);
    const auto end = static_cast<std::size_t>(separator - bytes.begin());
    text += decodedLine(bytes.substr(from, end - from));
    if (end == bytes.size()) return text;
    text += QLatin1Char(bytes[end]);
    from = end + 1;
  }
}

}  // namespace toolkit
