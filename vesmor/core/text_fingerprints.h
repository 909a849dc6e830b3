#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vesmor/core/file_signature.h"

namespace vesmor {

// A 64-bit hash of a text in canonical form. Equal texts have equal
// fingerprints; unequal texts almost never do, and nothing is deleted on a
// fingerprint alone.
std::uint64_t textFingerprint(std::string_view canonicalText);

// The fingerprints of the listed files' texts, kept by name for the passes of
// one click. A pass checks each file at most once: a file whose signature is
// unchanged since its text was fingerprinted is not read again (see
// FingerprintingAhead, which does the checking).
class TextFingerprints {
 public:
  struct File {
    const std::string* name = nullptr;  // the key it is kept under
    FileSignature signature;
    std::uint64_t fingerprint = 0;
    bool fingerprinted = false;
    unsigned checkedInPass = 0;
    // For the pass: its number for the file, valid when seenInPass is the
    // pass's number.
    unsigned seenInPass = 0;
    std::uint32_t numberInPass = 0;
  };

  // Starts a new pass: every file is checked again at its first use.
  void beginPass() { ++pass_; }
  // Forgets every file.
  void clear() { files_.clear(); }
  // Makes room for this many files at least.
  void reserve(std::size_t count) { files_.reserve(count); }

  // The record of a name; the reference stays valid until clear().
  File& file(const std::string& name);

  bool checkedThisPass(const File& file) const { return file.checkedInPass == pass_; }
  bool seenThisPass(const File& file) const { return file.seenInPass == pass_; }
  void numberForThisPass(File& file, std::uint32_t number) const {
    file.seenInPass = pass_;
    file.numberInPass = number;
  }

  // The file was found with the signature it was fingerprinted with.
  void recordUnchanged(File& file) { file.checkedInPass = pass_; }

  // Records the file's text as just loaded (and so checked now).
  void record(File& file, const FileSignature& signature, std::string_view canonicalText) {
    record(file, signature, textFingerprint(canonicalText));
  }
  void record(File& file, const FileSignature& signature, std::uint64_t fingerprint);

 private:
  std::unordered_map<std::string, File> files_;
  unsigned pass_ = 1;
};

}  // namespace vesmor
