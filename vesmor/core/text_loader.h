#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/whole_file.h"
#include "vesmor/core/file_signature.h"

namespace vesmor {

// Why a file could not be loaded (see toolkit::ReadFailure).
using LoadFailure = toolkit::ReadFailure;

// Loads whole files through the toolkit's reader into one buffer that is kept
// from file to file, so that loading many files allocates almost nothing.
// A loaded text stays valid until the next load through the same loader.
class TextLoader {
 public:
  TextLoader() = default;
  TextLoader(const TextLoader&) = delete;
  TextLoader& operator=(const TextLoader&) = delete;

  // The file's bytes as they are, and the signature of the file they came
  // from. Throws as toolkit::throwReadFailure does.
  std::string_view readBytes(const std::string& name, FileSignature& signature);

  // The file's text in canonical form (see text_lines.h); errors as above.
  // With Keep::kOpen the file stays open until closeKeptFile() or the next
  // load (see tryLoadText).
  enum class Keep { kClose, kOpen };
  std::string_view loadText(const std::string& name, FileSignature& signature,
                            Keep keep = Keep::kClose);

  // As loadText, but a file that cannot be loaded sets `failure` instead of
  // throwing, so that it can run on any thread. Loading the file kept open
  // again reads it through that descriptor when its name still leads to the
  // same, unchanged file: one look-up and one read instead of opening it
  // anew, for a file read again and again in a short time.
  std::string_view tryLoadText(const std::string& name, FileSignature& signature,
                               LoadFailure& failure, Keep keep = Keep::kClose);

  // As tryLoadText with Keep::kOpen, but the file kept open under that name
  // is read again through its descriptor without looking the name up first,
  // and `signature` is the one it had when opened: for a caller that checks
  // afterwards that the name still leads to that file, unchanged.
  std::string_view reloadKeptText(const std::string& name, FileSignature& signature,
                                  LoadFailure& failure);

  // The file kept open by the last load, if any (descriptor -1 when none).
  int keptDescriptor() const { return kept_.descriptor(); }
  void closeKeptFile();

 private:
  class Buffer : public toolkit::ReadBuffer {
   public:
    char* room(std::size_t capacity, std::size_t keep) override;
    char* data() const { return bytes_.get(); }

   private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
  };

  LoadFailure readFile(const std::string& name, FileSignature& signature, Keep keep);
  std::string_view canonicalText();

  Buffer buffer_;
  std::size_t size_ = 0;

  toolkit::WholeFile kept_;
  std::string keptName_;
  FileSignature keptSignature_;
};

}  // namespace vesmor
