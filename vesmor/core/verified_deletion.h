#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vesmor/core/background_release.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/file_signature.h"
#include "vesmor/core/folder_calls.h"
#include "vesmor/core/opening_ahead.h"
#include "vesmor/core/text_loader.h"

namespace vesmor {

enum class DeletionOutcome {
  kDeleted,
  kTextsDiffer,  // the files no longer hold the same text: nothing was done
  kRefused,      // same text, but the candidate stays: see deleteIfSameText
};

// A deletion a dry run records instead of doing it: the file that would go,
// and the kept file whose text it holds.
struct WouldDelete {
  std::string name;
  std::string kept;
  bool operator==(const WouldDelete&) const = default;
};

// What both files held when the deletion was decided, for whoever keeps
// fingerprints of them. The texts are there only when `textsRead` says so:
// files found unchanged since their fingerprints were taken are read only
// once set aside, and not at all when the deletion is refused before.
struct VerifiedTexts {
  FileSignature referenceSignature;
  std::string_view referenceText;
  FileSignature candidateSignature;
  std::string_view candidateText;
  bool textsRead = false;
};

// What the caller knows of both files' texts: each file's signature when its
// text was last read, and that text's fingerprint.
struct KnownTexts {
  FileSignature referenceSignature;
  std::uint64_t referenceFingerprint = 0;
  FileSignature candidateSignature;
  std::uint64_t candidateFingerprint = 0;
};

// Deletes a candidate file that holds the same text as the reference file (the
// kept one), so that no text is ever lost, also while other programs change
// the folder, and records every deletion in the journal.
class VerifiedDeletion {
 public:
  // With `dryRun`, every decision is made as for a deletion, but instead of
  // taking the candidate out, the deletion is recorded there: what the
  // passes see after it is the folder without that file, as their list no
  // longer holds it, and nothing is changed or journaled.
  VerifiedDeletion(DeletionJournal& journal, FolderCalls& calls,
                   std::vector<WouldDelete>* dryRun = nullptr)
      : journal_(journal), calls_(calls), dryRun_(dryRun), release_(journal, calls) {}

  // Whether a listed symbolic link points to the file or link this signature
  // names; such a file is not deleted while the link is listed.
  using PointedTo = std::function<bool(const FileSignature&)>;

  // Loads both files right now and deletes the candidate when they hold the
  // same text. The candidate stays, silently (kRefused), when it is the
  // reference file itself under another name (a symlink or hard link, either
  // way round), when it is read-only, when it is a regular file and the
  // reference a symbolic link (a link never stands in for a real file), when
  // a listed link points to it, and when either file turns out to have changed
  // while it went. Throws toolkit::Error as TextLoader does when either file
  // cannot be loaded; "Cannot delete file "<full path>". <system
  // description>" when the system refuses to take the candidate out of the
  // folder, or refused to free an earlier one (see BackgroundRelease), with
  // how many files that leaves hidden; and the journal's error when the
  // deletion cannot be recorded. After such a refusal no further file is set
  // aside.
  //
  // With `known`, when both files are found unchanged since and their
  // fingerprints are equal, neither is read before the candidate is set
  // aside: the texts read then decide, as always. Texts that differ after
  // all (a file written in place within its clock's step, or two texts of
  // one fingerprint) give the candidate its name back, as any change found
  // then does.
  //
  // The texts in `seen` stay valid until the next call. The reference file is
  // kept open, as it is often loaded again for the next deletion, until
  // endOfTurn().
  DeletionOutcome deleteIfSameText(const toolkit::Folder& folder, const std::string& reference,
                                   const std::string& candidate, VerifiedTexts& seen,
                                   const PointedTo& pointedTo, const KnownTexts* known = nullptr);

  void endOfTurn() { referenceLoader_.closeKeptFile(); }

  // Where the caller announces the files it expects to compare (see
  // OpeningAhead). They are dropped when a pass ends by finish() or abandon().
  OpeningAhead& openingAhead() { return ahead_; }

  // Waits until every deleted file is freed; then throws as deleteIfSameText
  // does when the system refused to free one (it then has its name back).
  void finish();
  // The same without the error, for a pass that ends by another one.
  void abandon() noexcept;

 private:
  bool keepBothIfUnchanged(const toolkit::Folder& folder, const std::string& reference,
                           const std::string& candidate, VerifiedTexts& seen,
                           const KnownTexts& known);
  DeletionOutcome takeOut(const toolkit::Folder& folder, const std::string& reference,
                          const std::string& candidate, VerifiedTexts& seen);
  DeletionOutcome predictTakeOut(const toolkit::Folder& folder, const std::string& reference,
                                 const std::string& candidate, const VerifiedTexts& seen);
  DeletionOutcome deleteHeld(const toolkit::Folder& folder, const std::string& reference,
                             const std::string& candidate, VerifiedTexts& seen);
  bool stillTheSameText(const toolkit::Folder& folder, const std::string& reference,
                        VerifiedTexts& seen, toolkit::FileStatus& checkedAs);
  void throwIfReleaseFailed();
  [[noreturn]] void stop(const toolkit::Folder& folder, const std::string& name, int errorNumber);

  DeletionJournal& journal_;
  FolderCalls& calls_;
  std::vector<WouldDelete>* dryRun_;
  TextLoader referenceLoader_;
  TextLoader candidateLoader_;
  OpeningAhead ahead_;
  BackgroundRelease release_;
};

}  // namespace vesmor
