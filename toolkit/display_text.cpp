#include "display_text.h"

#include <QStringDecoder>

namespace toolkit {
namespace {

bool isValidUtf8(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !utf8.hasError();
}

}  // namespace

QString displayText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (isValidUtf8(bytes)) return QString::fromUtf8(view);
  QStringDecoder windows1250("windows-1250");
  if (windows1250.isValid()) return windows1250.decode(view);
  return QString::fromLatin1(view);
}

}  // namespace toolkit
