#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "quillet/core/substring_search.h"
#include "toolkit/core/error.h"

namespace quillet {

// An empty expression met a character it would be tested against.
class EmptyExpression : public toolkit::Error {
 public:
  EmptyExpression() : toolkit::Error("Empty expression") {}
};

// Where an occurrence of the expression lies in a text, in bytes.
struct Occurrence {
  std::size_t position;
  std::size_t length;
};

// Finds an expression in a view's text (lines separated by LF): in each line
// every occurrence, left to right, never overlapping (after a hit the caller
// goes on right after it). A match never runs across a line break, so nothing
// carries from one line (or one file) into the next.
//
// The expression is typed text (UTF-8). Each line is read in its own code
// page (toolkit::codePageOf): in a UTF-8 line the expression is matched as
// typed, in a Windows-1250 line as that code page spells it, and a line whose
// code page cannot hold one of its characters holds no occurrence. The
// comparison is exact, with the text's letters read as TextLetters says:
// callers upper-case the expression.
class ExpressionScan {
 public:
  // Where the spellings of an expression beyond ASCII occur next, for a
  // caller that finds one hit after the other in the same text: each
  // spelling is then looked for once up to its next occurrence, and one
  // missing from the rest of the text is not looked for again.
  struct Cursor {
    bool started = false;
    std::size_t utf8 = 0;
    std::size_t windows1250 = 0;
  };

  explicit ExpressionScan(std::string expression);
  ExpressionScan(const ExpressionScan&) = delete;
  ExpressionScan& operator=(const ExpressionScan&) = delete;

  const std::string& expression() const { return expression_; }

  // The first occurrence that begins at or after from, searching the whole
  // text at once; nothing when there is none. Throws EmptyExpression when the
  // expression is empty and the text from there on holds a character other
  // than a line break: that is where the scan would test the expression's
  // first character. With `passed`, the line breaks between from and the
  // occurrence are added to it, so that its line is known at once. A cursor
  // goes with one text, asked from positions that only grow.
  std::optional<Occurrence> find(std::string_view text, std::size_t from, TextLetters letters,
                                 PassedBreaks* passed = nullptr, Cursor* cursor = nullptr) const;

  // Throws EmptyExpression when the expression is empty: for a caller that
  // reaches a line holding a character before it asks for an occurrence.
  void requireExpression() const;

  // Whether find() may find anything in the text these bytes hold, whatever
  // their line breaks (CR LF, a lone CR or LF): false only when no spelling
  // of a non-empty expression is anywhere in them, which one quick look
  // tells, without a look at lines or code pages.
  bool mayOccurIn(std::string_view bytes, TextLetters letters) const;

 private:
  std::optional<Occurrence> findWithCursor(std::string_view text, std::size_t from,
                                           TextLetters letters, Cursor& cursor) const;
  std::optional<Occurrence> findInEachLinesCodePage(std::string_view text, std::size_t from,
                                                    TextLetters letters) const;

  // A spelling made ready for either way of reading letters.
  class Spelling {
   public:
    explicit Spelling(std::string_view bytes)
        : asStored_(bytes, TextLetters::kAsStored), upperCased_(bytes, TextLetters::kUpperCased) {}
    const Needle& in(TextLetters letters) const {
      return letters == TextLetters::kUpperCased ? upperCased_ : asStored_;
    }
    std::size_t size() const { return asStored_.bytes().size(); }

   private:
    Needle asStored_;
    Needle upperCased_;
  };

  const std::string expression_;
  // How a Windows-1250 line spells the expression, when it can.
  const std::optional<std::string> windows1250_;
  const Spelling utf8Spelling_;
  const std::optional<Spelling> windows1250Spelling_;
  // ASCII is spelt alike in both code pages, so no line needs a look at its
  // code page.
  const bool spelledAlike_;
  // Lines hold no breaks, so an expression holding one is never found.
  const bool holdsBreak_;
};

}  // namespace quillet
