#pragma once

#include <string>
#include <string_view>

#include "file_signature.h"
#include "text_loader.h"

namespace vesmor {

enum class DeletionOutcome {
  kDeleted,
  kTextsDiffer,  // the files no longer hold the same text: nothing was done
  kRefused,      // same text, but the candidate stays: see deleteIfSameText
};

// What both files held when the deletion was decided, for whoever keeps
// fingerprints of them.
struct VerifiedTexts {
  FileSignature referenceSignature;
  std::string_view referenceText;
  FileSignature candidateSignature;
  std::string_view candidateText;
};

// Deletes the candidate file when it and the reference file, both loaded right
// now, hold the same text. The candidate stays (kRefused, silently) when it is
// the reference file itself under another name (a symlink or hard link, either
// way round), when it is read-only, or when the system refuses to delete it.
// Throws toolkit::Error as TextLoader does when either file cannot be loaded.
// The texts in `seen` stay valid until the loaders load again. The reference
// file is kept open in its loader (see TextLoader::Keep), as it is often
// loaded again for the next deletion.
DeletionOutcome deleteIfSameText(const std::string& reference, const std::string& candidate,
                                 TextLoader& referenceLoader, TextLoader& candidateLoader,
                                 VerifiedTexts& seen);

}  // namespace vesmor
