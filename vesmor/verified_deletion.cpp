/*
 * Deletes a file only after loading it and its reference afresh and finding their texts equal;
 * every other path leaves the candidate in place.
 */
#include "verified_deletion.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vesmor {
namespace {

bool deleteFile(const std::string& name) {
#ifdef _WIN32
  return DeleteFileA(name.c_str()) != 0;
#else
  // unlink() goes by the folder's permissions, not the file's, so it could remove a read-only file
  // too: isReadOnly() has to be asked first.
  return ::unlink(name.c_str()) == 0;
#endif
}

}  // namespace

DeletionOutcome deleteIfSameText(const std::string& reference, const std::string& candidate,
                                 TextLoader& referenceLoader, TextLoader& candidateLoader,
                                 VerifiedTexts& seen) {
  // The two loaders must be different objects: each text is a view into its loader's buffer, which
  // the next load overwrites.
  LoadFailure failure;
  seen.referenceText = referenceLoader.tryLoadText(reference, seen.referenceSignature, failure,
                                                   TextLoader::Keep::kOpen);
  if (failure) throwLoadFailure(reference, failure);
  seen.candidateText = candidateLoader.loadText(candidate, seen.candidateSignature);
  if (seen.referenceText != seen.candidateText) return DeletionOutcome::kTextsDiffer;
  // If the reference were a link to the candidate, deleting the candidate would destroy the only
  // copy.
  if (seen.candidateSignature.sameFileAs(seen.referenceSignature)) return DeletionOutcome::kRefused;
  if (isReadOnly(candidate, seen.candidateSignature)) return DeletionOutcome::kRefused;
  return deleteFile(candidate) ? DeletionOutcome::kDeleted : DeletionOutcome::kRefused;
}

}  // namespace vesmor
