#pragma once

#include <cstddef>
#include <string_view>

namespace quillet {

// How a search reads the letters of a text: as they are stored, or as if
// every a to z were already its capital (the view upper-cases its text only
// when it is shown or saved, and its searches read it the same way before).
enum class TextLetters { kAsStored, kUpperCased };

// The LF bytes a search passed over on its way to what it found: how many,
// and where the last of them lies (npos when none), so that the line of a
// hit is known without a second look at the text.
struct PassedBreaks {
  std::size_t count = 0;
  std::size_t last = std::string_view::npos;
};

// A needle made ready to be searched for many times: where to probe it.
// It refers to the needle's bytes, which must outlive it.
class Needle {
 public:
  Needle(std::string_view bytes, TextLetters letters);

  struct Probe {
    std::size_t place;
    unsigned char mask;
    unsigned char value;
  };

  std::string_view bytes() const { return bytes_; }
  TextLetters letters() const { return letters_; }
  const Probe& first() const { return first_; }
  const Probe& second() const { return second_; }

 private:
  std::string_view bytes_;
  TextLetters letters_;
  Probe first_;
  Probe second_;
};

std::size_t findSubstring(std::string_view text, const Needle& needle, std::size_t from,
                          PassedBreaks* passed = nullptr);

// The position of the first occurrence of needle in text at or after from;
// npos when there is none. With TextLetters::kUpperCased each a to z of the
// text compares as its capital, so a needle meant to match them holds
// capitals; every other byte compares exactly. An empty needle is found at
// from (npos when from is past the end). With `passed`, the LFs from `from`
// up to the occurrence are added to it; when there is none, it tells nothing.
std::size_t findSubstring(std::string_view text, std::string_view needle, std::size_t from,
                          TextLetters letters, PassedBreaks* passed = nullptr);

}  // namespace quillet
