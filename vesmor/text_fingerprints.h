#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "file_signature.h"
#include "text_loader.h"

namespace vesmor {

// A 64-bit hash of a text in canonical form. Equal texts have equal
// fingerprints; unequal texts almost never do, and nothing is deleted on a
// fingerprint alone.
std::uint64_t textFingerprint(std::string_view canonicalText);

// The fingerprints of the listed files' texts, kept by name for the passes of
// one click. A pass checks each file at most once: a file whose signature is
// unchanged since its text was fingerprinted is not read again.
class TextFingerprints {
 public:
  struct File {
    const std::string* name = nullptr;  // the key it is kept under
    FileSignature signature;
    std::uint64_t fingerprint = 0;
    bool fingerprinted = false;
    unsigned checkedInPass = 0;
  };

  // Starts a new pass: every file is checked again at its first use.
  void beginPass() { ++pass_; }
  // Forgets every file.
  void clear() { files_.clear(); }

  // The record of a name; the reference stays valid until clear().
  File& file(const std::string& name);

  bool checkedThisPass(const File& file) const { return file.checkedInPass == pass_; }

  // The fingerprint of the file's text as it is now, read through the loader
  // unless the file was checked in this pass or its signature is unchanged.
  // Throws toolkit::Error as TextLoader does when the file cannot be loaded.
  std::uint64_t check(File& file, TextLoader& loader);

  // Records a text of the file loaded elsewhere (and so checked now).
  void record(File& file, const FileSignature& signature, std::string_view canonicalText);

 private:
  std::unordered_map<std::string, File> files_;
  unsigned pass_ = 1;
};

}  // namespace vesmor
