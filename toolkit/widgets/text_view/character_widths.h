#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <vector>

namespace toolkit {

// The advance of each character of one font, each looked up once: the quick
// measure of long stretches of text, for placing the parts of a long line one
// after another without laying out what lies before them. It leaves out what
// shaping changes between neighbours, which for the scripts of these files
// is nothing.
class CharacterWidths {
 public:
  CharacterWidths(const QFont& font, qreal tabStop);

  qreal width(const QString& text);
  // The width to expect per byte of text before any of it is measured.
  qreal averageWidth() const { return metrics_.averageCharWidth(); }

 private:
  float lookUp(char16_t code);

  QFontMetricsF metrics_;
  qreal tabStop_;
  std::vector<float> advances_;  // by UTF-16 unit; negative until looked up
};

}  // namespace toolkit
