#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/substring_search.h"
#include "quillet/core/text_reading.h"
#include "toolkit/core/folder.h"

namespace quillet {

// A line of a view's text: its index and where it begins and ends (at its
// break or the end of the text) in TextView::text().
struct TextLine {
  std::size_t index;
  std::size_t start;
  std::size_t end;
};

// The text of the view Memo1 as Quillet's searches use it: one file's bytes
// as a sequence of lines. Nothing is decoded here, and every byte is kept
// (NUL included), however long its line. The window's view shows the same
// bytes (sharedText()), so that a file's text is held once.
class TextView {
 public:
  TextView() = default;
  TextView(const TextView&) = delete;
  TextView& operator=(const TextView&) = delete;

  // Reads the whole file (named by its path, or by its name in the folder)
  // and replaces the text with its bytes. Throws toolkit::Error when the file
  // cannot be opened or read, or when the text is too large for a view; the
  // view is then unchanged.
  void load(const std::string& path);
  void load(const toolkit::Folder& folder, const std::string& name);
  // Replaces the text with a file's bytes read elsewhere (see readText), as
  // if load() had read them from the file of that path.
  void take(ReadText&& read, std::string source);

  // The path of the file the text was last loaded from (a name in a folder
  // behind the folder's path); empty when the text came from anywhere else or
  // the view was cleared.
  const std::string& source() const { return source_; }

  // Replaces the text with these bytes. Every CR LF, lone CR and lone LF
  // becomes one line break (LF followed by CR counts as two).
  void setText(std::string bytes);

  // The number of lines, not counting a last line that is empty.
  std::size_t count() const;

  // Line i without its break; the empty text for every i not below count().
  // Valid until the next change of the view.
  std::string_view get(std::size_t i) const;
  // A copy of what get(i) reads, made without carrying out a pending
  // upper-casing of the whole text.
  std::string lineText(std::size_t i) const;
  std::string lineText(const TextLine& line) const;

  // Replaces the whole text of line i, keeping its break. Nothing changes
  // for an i not below count().
  void put(std::size_t i, std::string_view line);

  // Upper-cases every line (the same as putting each line back upper-cased).
  // The bytes change only when the text is next read through get(), text()
  // or withCrLfBreaks(); a search reads the stored text with letters() until
  // then, and so sees the same.
  void upperCase();

  void clear();
  // Clears the view, handing its bytes over as room for another text where
  // no viewer shares them (else the room is empty).
  std::string release();

  // The lines joined by CR LF, with a CR LF after the last line only when the
  // text ends with a line break: what a saved copy holds.
  std::string withCrLfBreaks() const;

  // The lines joined by LF, for showing the text.
  std::string_view text() const;
  // The same bytes, for a view that shows them while this text lives on:
  // they never change once handed out (a later change of this text works on
  // a copy of its own).
  std::shared_ptr<const std::string> sharedText() const;

  // The lines joined by LF as they are stored, for searching: their letters
  // read as letters() says, they are text().
  std::string_view storedText() const {
    settleBreaks();
    return *text_;
  }
  // The bytes as they are held now, for a look that needs no lines: the
  // lines in order, their letters read as letters() says, but their breaks
  // may still be as the file held them (CR LF, a lone CR).
  std::string_view heldBytes() const { return *text_; }
  TextLetters letters() const {
    return upperCasePending_ ? TextLetters::kUpperCased : TextLetters::kAsStored;
  }

  // Where line i begins and ends (at its break or the end of the text) in
  // text() and storedText(), for i below count().
  std::size_t lineStart(std::size_t i) const;
  std::size_t lineEnd(std::size_t i) const;

  // Changes with every change of the text, so that a window can refresh its
  // picture of the view only when needed.
  std::uint64_t revision() const { return revision_; }

 private:
  void replaceText(std::string bytes, bool breaksMade);
  const std::vector<std::size_t>& lineStarts() const;
  // Makes each line break one LF where a text taken from a file still holds
  // the file's own: the text reads the same before and after.
  void settleBreaks() const;
  // Carries out a pending upper-casing: the text reads the same before and
  // after, so this is no change of the view.
  void settleLetters() const;
  // The bytes to change in place, no longer shared with a view.
  std::string& ownText();

  // Line breaks are stored as one LF each, once they are settled: a file's
  // text keeps its own until its lines are first asked for, as a search that
  // finds nothing never asks. While either is pending, the bytes are not
  // shared.
  std::shared_ptr<std::string> text_ = std::make_shared<std::string>();
  mutable bool breaksPending_ = false;
  mutable bool upperCasePending_ = false;
  std::string source_;
  // Where each stretch between breaks begins; the last stretch is the empty
  // line after a final break or the unterminated last line.
  // Made when first asked for: a search that finds nothing needs no lines.
  mutable std::vector<std::size_t> lineStarts_;
  std::uint64_t revision_ = 0;
};

}  // namespace quillet
