#include "display_text.h"

#include <QStringDecoder>

namespace toolkit {

QString displayText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8);
  // decode() is lazy: the conversion, and so the error check, happens only
  // once its result becomes a QString.
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  QStringDecoder windows1250("windows-1250");
  if (windows1250.isValid()) return windows1250.decode(view);
  return QString::fromLatin1(view);
}

}  // namespace toolkit
