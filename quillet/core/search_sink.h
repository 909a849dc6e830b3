#pragma once

#include <cstddef>
#include <string>

#include "quillet/core/text_view.h"

namespace quillet {

// A hit as a search reports it.
struct SearchHit {
  // The expression searched for, upper-cased.
  const std::string& expression;
  // The file as listed; empty in the viewed file's search.
  const std::string& file;
  // The text searched, as the view holds it, and the line the hit lies in.
  const TextView& text;
  TextLine line;
  // The hit's bytes in its line.
  std::size_t firstByte;
  std::size_t endByte;
};

// What the report of a hit answers.
enum class AfterHit {
  kContinue,
  // The rest of the file is passed over (in the viewed file: the search ends).
  kStop,
  // The whole search ends at once, as if it had run out of files.
  kEndSearch,
};

// Why a search could not go on.
enum class SearchFailure {
  kEmptyList,
  // A listed file could not be read.
  kCannotOpen,
  // The expression is empty, and the search met a character to test it on.
  kEmptyExpression,
};

// Where a search reports what it finds and how far it is. The sink decides
// what a hit does: the window's asks the user, a benchmark's counts.
class SearchSink {
 public:
  virtual ~SearchSink() = default;

  // The folder-wide search has its list: the number of names and the first
  // of them (empty when there is none).
  virtual void listed(int count, const std::string& first) = 0;
  // How far the search is: the lines visited before the one it visits now
  // (viewed file), or the number of the file it searches now, from 1
  // (folder-wide; the number of files once a hit's answer ended it).
  virtual void progress(int value) = 0;
  // The folder-wide search begins a file, and is done with it: the view is
  // empty again.
  virtual void fileBegun(const std::string& name) = 0;
  virtual void fileDone() = 0;

  virtual AfterHit hit(const SearchHit& hit) = 0;

  // The search ends here; file names the file it failed on, if any.
  virtual void failed(SearchFailure failure, const std::string& file) = 0;
  // The search ran out of lines or files, or the answer to a hit ended it.
  virtual void ended(const std::string& expression, bool found) = 0;
};

}  // namespace quillet
