#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "file_signature.h"

namespace vesmor {

// Why a file could not be loaded. Kept as a code so that the error text can be
// built later, on the thread that reports it.
struct LoadFailure {
  enum class Kind { kNone, kCannotOpen, kTooLarge, kReadError };
  Kind kind = Kind::kNone;
  int errorNumber = 0;  // for kCannotOpen

  explicit operator bool() const { return kind != Kind::kNone; }
};

// Throws the toolkit::Error of toolkit::readWholeFile for the failure:
// "Cannot open file "<full path>". <system description>",
// "Text exceeds memo capacity" or "Stream read error".
[[noreturn]] void throwLoadFailure(const std::string& name, const LoadFailure& failure);

// Loads whole files the way the text view does, into one buffer that is kept
// from file to file so that loading many files allocates almost nothing.
// A loaded text stays valid until the next load through the same loader.
class TextLoader {
 public:
  TextLoader() = default;
  TextLoader(const TextLoader&) = delete;
  TextLoader& operator=(const TextLoader&) = delete;
  ~TextLoader();

  // The file's bytes as they are, and the signature of the file they came
  // from. Throws as throwLoadFailure does.
  std::string_view readBytes(const std::string& name, FileSignature& signature);

  // The file's text in canonical form (see text_lines.h); errors as above.
  std::string_view loadText(const std::string& name, FileSignature& signature);

  // As loadText, but a file that cannot be loaded sets `failure` instead of
  // throwing, so that it can run on any thread. With Keep::kOpen the file
  // stays open until closeKeptFile() or the next load, and loading it again
  // reads it through that descriptor when its name still leads to the same,
  // unchanged file: one look-up and one read instead of opening it anew, for
  // a file read again and again in a short time.
  enum class Keep { kClose, kOpen };
  std::string_view tryLoadText(const std::string& name, FileSignature& signature,
                               LoadFailure& failure, Keep keep = Keep::kClose);
  void closeKeptFile();

 private:
  // Reads on from where the descriptor stands, or from the file's start.
  LoadFailure readOpenFile(int fd, const FileSignature& opened, bool fromStart);
  LoadFailure readFile(const std::string& name, FileSignature& signature, bool keepOpen);
  void reserve(std::size_t size, std::size_t keep);

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;

  int keptFd_ = -1;
  std::string keptName_;
  FileSignature keptSignature_;
};

}  // namespace vesmor
