#include "vesmor/core/text_loader.h"

#include <algorithm>
#include <cstring>

#include "vesmor/core/text_lines.h"

namespace vesmor {

char* TextLoader::Buffer::room(std::size_t capacity, std::size_t keep) {
  if (capacity <= capacity_) return bytes_.get();
  const std::size_t grown = std::max(capacity, capacity_ * 2);
  std::unique_ptr<char[]> bytes(new char[grown]);
  if (keep != 0) std::memcpy(bytes.get(), bytes_.get(), keep);
  bytes_ = std::move(bytes);
  capacity_ = grown;
  return bytes_.get();
}

void TextLoader::closeKeptFile() {
  kept_.close();
  keptName_.clear();
}

LoadFailure TextLoader::readFile(const std::string& name, FileSignature& signature, Keep keep) {
  toolkit::WholeFile file;
  if (const LoadFailure failure = file.open(name, toolkit::WholeFile::Links::kNoteLink)) {
    return failure;
  }
  signature = {};
  signature.file = file.status();
  if (file.nameIsLink()) {
    toolkit::FileStatus link;
    // Seen after the open: if the name changed in between, the signature
    // differs from the name's next one, and nothing trusts it.
    if (toolkit::platform::statusOfName(name, false, link)) {
      signature.linkDevice = link.device;
      signature.linkInode = link.inode;
    }
  }
  if (const LoadFailure failure = file.read(buffer_, size_)) return failure;
  if (keep == Keep::kOpen) {
    kept_ = std::move(file);
    keptName_ = name;
    keptSignature_ = signature;
  }
  return {};
}

std::string_view TextLoader::canonicalText() {
  size_ = makeCanonicalInPlace(buffer_.data(), size_);
  return {buffer_.data(), size_};
}

std::string_view TextLoader::readBytes(const std::string& name, FileSignature& signature) {
  closeKeptFile();
  if (const LoadFailure failure = readFile(name, signature, Keep::kClose)) {
    toolkit::throwReadFailure(name, failure);
  }
  return {buffer_.data(), size_};
}

std::string_view TextLoader::loadText(const std::string& name, FileSignature& signature,
                                      Keep keep) {
  LoadFailure failure;
  const std::string_view text = tryLoadText(name, signature, failure, keep);
  if (failure) toolkit::throwReadFailure(name, failure);
  return text;
}

std::string_view TextLoader::reloadKeptText(const std::string& name, FileSignature& signature,
                                            LoadFailure& failure) {
  if (kept_.isOpen() && keptName_ == name && !kept_.read(buffer_, size_)) {
    signature = keptSignature_;
    failure = {};
    return canonicalText();
  }
  return tryLoadText(name, signature, failure, Keep::kOpen);
}

std::string_view TextLoader::tryLoadText(const std::string& name, FileSignature& signature,
                                         LoadFailure& failure, Keep keep) {
  // On Windows an open file may not be written by others: none is kept open.
  if (!toolkit::platform::kWindows && kept_.isOpen() && keptName_ == name) {
    // Unchanged, down to its permissions and change time: opening it again
    // would give this file, and succeed.
    FileSignature now;
    if (currentSignature(name, now) && now == keptSignature_ && !kept_.read(buffer_, size_)) {
      signature = keptSignature_;
      failure = {};
      if (keep == Keep::kClose) closeKeptFile();
      return canonicalText();
    }
  }
  closeKeptFile();
  if constexpr (toolkit::platform::kWindows) keep = Keep::kClose;
  failure = readFile(name, signature, keep);
  if (failure) return {};
  return canonicalText();
}

}  // namespace vesmor
