/*
 * Walks the labels and push buttons under a widget and compares the width each caption needs in
 * its own font with the width it has. Labels are measured by their text alone, while buttons also
 * add icon, margin and frame as the current style reports them. The geometry is read as it stands,
 * so the layout must be settled before the call.
 */
#include "testing/widgets/text_overflows.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <climits>

#include "toolkit/widgets/label.h"

namespace toolkit {
namespace {

QString nameOf(const QWidget& control) {
  return control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className())
                                        : control.objectName();
}

// Room to the right of an auto-size label before the next control of its row.
int roomRightOf(const QWidget& label) {
  const QWidget* parent = label.parentWidget();
  if (!parent) return label.width();
  int right = parent->width();
  const QRect bounds = label.geometry();
  for (const QObject* child : parent->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(child);
    // Hidden siblings take up no room, and child windows have a place of their own outside the
    // row.
    if (!sibling || sibling == &label || sibling->isHidden() || sibling->isWindow()) continue;
    const QRect other = sibling->geometry();
    // QRect's bottom() is the last row inside the rectangle, hence the inclusive comparisons:
    // sharing a single pixel row is enough.
    const bool sameRow = other.top() <= bounds.bottom() && other.bottom() >= bounds.top();
    // In a parent 200 wide, a label at 20 with a neighbour at 90 gets right = 90 and so 70 pixels
    // of room; without the neighbour it gets 180.
    if (sameRow && other.left() > bounds.left()) right = std::min(right, other.left());
  }
  return right - bounds.left();
}

int labelRoom(const QLabel& label) {
  const auto* autoSized = dynamic_cast<const TLabel*>(&label);
  return autoSized && autoSized->autoSize() ? roomRightOf(label) : label.width();
}

int buttonNeeds(const QPushButton& button) {
  const QStyle* style = button.style();
  QStyleOptionButton option;
  option.initFrom(&button);
  // TextShowMnemonic keeps the "&" of an access key out of the width.
  int width = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, button.text()).width();
  if (!button.icon().isNull()) width += button.iconSize().width() + 4;
  width += style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
  width += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
  // Such buttons also need room for the default indicator, counted once on each side.
  if (button.autoDefault() || button.isDefault()) {
    width += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, &button);
  }
  return width;
}

QString shownButtonText(const QPushButton& button) {
  QString text = button.text();
  // Doubled ampersands are parked as \x01 while the single ones are removed, then come back as
  // one: "Save && E&xit" becomes "Save & Exit".
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

}  // namespace

std::vector<TextOverflow> textOverflows(const QWidget& window) {
  std::vector<TextOverflow> overflows;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isHidden() || label->text().isEmpty()) continue;
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
    const int available = labelRoom(*label);
    if (needed > available) overflows.push_back({nameOf(*label), label->text(), needed, available});
  }
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->isHidden() || button->text().isEmpty()) continue;
    const int needed = buttonNeeds(*button);
    if (needed > button->width()) {
      overflows.push_back({nameOf(*button), shownButtonText(*button), needed, button->width()});
    }
  }
  return overflows;
}

}  // namespace toolkit
