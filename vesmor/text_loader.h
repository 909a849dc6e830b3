#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "file_signature.h"

namespace vesmor {

// Loads whole files the way the text view does, into one buffer that is kept
// from file to file so that loading many files allocates almost nothing.
// A loaded text stays valid until the next load through the same loader.
class TextLoader {
 public:
  // The file's bytes as they are, and the signature of the file they came
  // from. Throws toolkit::Error with the texts of toolkit::readWholeFile:
  // "Cannot open file "<full path>". <system description>",
  // "Text exceeds memo capacity" and "Stream read error".
  std::string_view readBytes(const std::string& name, FileSignature& signature);

  // The file's text in canonical form (see text_lines.h); errors as above.
  std::string_view loadText(const std::string& name, FileSignature& signature);

 private:
  void reserve(std::size_t size, std::size_t keep);

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace vesmor
