/*
 * Converts a one-line field's text to UTF-8 bytes, and turns bytes into shown text through
 * displayText().
 */
#include "toolkit/widgets/edit.h"

#include "toolkit/core/display_text.h"

namespace toolkit {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TEdit::textBytes() const { return text().toUtf8().toStdString(); }

void TEdit::setTextBytes(std::string_view bytes) { setText(toolkit::displayText(bytes)); }

}  // namespace toolkit
