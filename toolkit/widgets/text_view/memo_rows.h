#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <compare>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "toolkit/widgets/text_view/line_decoding.h"
#include "toolkit/widgets/text_view/memo_line_layout.h"
#include "toolkit/widgets/text_view/memo_lines.h"

namespace toolkit {

class CharacterWidths;

// A place in the text: a line and a byte offset in it that starts a
// character (or is the line's end).
struct MemoPosition {
  std::size_t line = 0;
  std::size_t byte = 0;
  auto operator<=>(const MemoPosition&) const = default;
};

// A row of the view: a line and a row of it (0 for a line that does not
// wrap).
struct MemoRow {
  std::size_t line = 0;
  int row = 0;
  auto operator<=>(const MemoRow&) const = default;
};

// A text view's text as the rows it is shown in: wrapped at a width or not,
// each line laid out only when it is first asked for and kept until the
// layouts are forgotten or trimmed. What it knows of the view is its font,
// the colour of the mark after a line cut short and the width rows wrap at;
// where the rows stand on screen is the view's business.
//
// A layout it hands out stays valid until the text, the look or the wrapping
// changes, or the layouts are forgotten or trimmed; a caller must not keep
// one longer. Asking is logically const: layouts are a cache.
class MemoRows {
 public:
  MemoRows();
  ~MemoRows();
  // Layouts refer to the look and the work count by address.
  MemoRows(const MemoRows&) = delete;
  MemoRows& operator=(const MemoRows&) = delete;

  // Takes the bytes (shared with whoever handed them over, who must not
  // change them while they are shown), forgets every layout and starts the
  // work count afresh.
  void assign(std::shared_ptr<const std::string> bytes);
  const MemoLines& lines() const { return lines_; }

  // The look every layout is made with; changing any of it forgets them.
  void setLook(const QFont& font, const QColor& markColor, qreal wrapWidth);
  void setWrapWidth(qreal wrapWidth);
  qreal wrapWidth() const { return look_.wrapWidth; }
  void setWraps(bool wraps);
  bool wraps() const { return wraps_; }

  MemoLineLayout& layoutOf(std::size_t line) const;
  void forgetLayouts() { layouts_.clear(); }
  // Forgets the layouts of lines outside [first, last] but `keptLine`, once
  // more than a few hundred are kept.
  void trimLayouts(std::size_t first, std::size_t last, std::size_t keptLine);

  // How far a row reaches down to the next.
  qreal rowHeight(MemoRow row) const;
  // Steps to the row below or above; false, with `row` unchanged, at the
  // text's end or start.
  bool nextRow(MemoRow& row) const;
  bool previousRow(MemoRow& row) const;
  MemoRow lastRow() const;

  MemoPosition lineEnd(std::size_t line) const;
  MemoPosition textEnd() const;
  // The text as shown between two positions (from <= to), lines joined by
  // "\n". It decodes the lines afresh and lays out none of them, so that
  // copying a whole enormous text keeps no layouts.
  QString shownText(MemoPosition from, MemoPosition to) const;

  // What has been decoded, laid out and painted since the text was set (or
  // the count was reset).
  const MemoWork& work() const { return work_; }
  void resetWork() { work_ = MemoWork{}; }

 private:
  MemoLines lines_;
  mutable MemoWork work_;
  MemoLook look_;
  std::unique_ptr<CharacterWidths> widths_;
  bool wraps_ = true;
  mutable std::unordered_map<std::size_t, std::unique_ptr<MemoLineLayout>> layouts_;
};

}  // namespace toolkit
