#include "quillet/window/window_search_display.h"

#include "toolkit/widgets/application.h"
#include "toolkit/widgets/busy_scope.h"
#include "toolkit/widgets/edit.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/memo.h"

namespace quillet {
namespace {

// A text that the view takes noticeably long to show (about a twentieth of a
// second and more).
constexpr std::size_t kLongText = std::size_t{256} * 1024;

}  // namespace

int WindowSearchDisplay::CurrentViewBoxes::messageBox(const std::string& text,
                                                      const std::string& caption, int flags) {
  display_.refreshView();
  return toolkit::Application::messageBoxes().messageBox(text, caption, flags);
}

void WindowSearchDisplay::CurrentViewBoxes::informationBox(const std::string& text) {
  display_.refreshView();
  toolkit::Application::messageBoxes().informationBox(text);
}

void WindowSearchDisplay::refreshView() {
  const std::uint64_t revision = text_.revision();
  if (revision == shownRevision_) return;
  // Taking a long text keeps the window from redrawing for a while: first it
  // shows, with the labels and the gauge of the moment, an empty view rather
  // than the text it showed before.
  if (toolkit::BusyScope::active() && text_.storedText().size() > kLongText) {
    blankView();
    held_ = true;
    toolkit::BusyScope::refreshNow();
    held_ = false;
  }
  view_.setText(text_.sharedText());
  shownRevision_ = revision;
}

void WindowSearchDisplay::blankView() {
  if (blankedRevision_ == text_.revision()) return;
  view_.clear();
  blankedRevision_ = text_.revision();
}

void WindowSearchDisplay::followView() {
  if (held_ || text_.revision() == shownRevision_) return;
  // A long text is shown only when the work asks for it (at a hit, or when
  // the view is ready): until then the view stays empty.
  if (text_.storedText().size() > kLongText) {
    blankView();
    return;
  }
  refreshView();
}

void WindowSearchDisplay::showView() { refreshView(); }

void WindowSearchDisplay::showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  refreshView();
  view_.selectLineBytes(line, firstByte, endByte);
}

void WindowSearchDisplay::showHitLine(const std::string& text) {
  hitLine_.setCaption(text);
  toolkit::BusyScope::refresh();
}

void WindowSearchDisplay::showSearchedFile(const std::string& text) {
  searchedFile_.setPathCaption(text);
  toolkit::BusyScope::refresh();
}

void WindowSearchDisplay::setProgressMax(int value) { gauge_.setMaxValue(value); }

void WindowSearchDisplay::setProgress(int value) {
  gauge_.setProgress(value);
  toolkit::BusyScope::refresh();
}

void WindowSearchDisplay::focusExpression() { expression_.setFocus(); }

}  // namespace quillet
