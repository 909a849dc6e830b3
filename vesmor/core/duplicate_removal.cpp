#include "vesmor/core/duplicate_removal.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/platform.h"
#include "vesmor/core/fingerprinting_ahead.h"
#include "vesmor/core/surviving_entries.h"

namespace vesmor {
namespace {

[[noreturn]] void throwListChanged() {
  throw toolkit::Error("The file list no longer matches the folder");
}

// A file or link, by device and inode.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

FileIdentity identityOf(const toolkit::FileStatus& status) { return {status.device, status.inode}; }

// The system gives up on a chain of links longer than this.
constexpr std::size_t kLongestLinkChain = 40;

// Everything the symbolic link of that name leads to: every further link of
// its chain and the file at its end.
std::vector<FileIdentity> linkTargets(const toolkit::Folder& folder, const std::string& name) {
  const std::vector<toolkit::FileStatus> chain =
      toolkit::platform::linkChain(folder, name, kLongestLinkChain + 1);
  std::vector<FileIdentity> targets;
  for (std::size_t step = 1; step < chain.size(); ++step)
    targets.push_back(identityOf(chain[step]));
  return targets;
}

// The state of one pass. Positions are those of the file list; entries are
// the list's entries as the pass found them, by their index then. A name
// usually has one entry, but may have two when the mask lists it twice.
class Pass {
 public:
  Pass(const toolkit::Folder& folder, PassOperations& ops, TextFingerprints& fingerprints,
       VerifiedDeletion& deletion);
  ~Pass() {
    deletion_.endOfTurn();
    deletion_.abandon();
  }
  int run();

 private:
  using Members = std::vector<std::uint32_t>;  // entry indices in list order

  std::uint64_t fingerprintOf(std::uint32_t name);
  void regroup(std::uint32_t name, std::uint64_t fingerprint);
  void walkCandidates(const Members& members, std::uint32_t referenceName,
                      std::uint64_t referenceFingerprint, bool checkEach);
  void compareAndDelete(std::uint32_t referenceName, std::uint32_t candidateName);
  void record(std::uint32_t name, const FileSignature& signature, std::string_view text);
  void dropName(std::uint32_t name);
  void startAhead();
  void expectOpenings(std::uint32_t referenceEntry);
  bool pointedToByListedLink(const FileSignature& signature);

  const toolkit::Folder& folder_;
  PassOperations& ops_;
  TextFingerprints& fingerprints_;
  VerifiedDeletion& deletion_;

  // A name of the list, with what the pass knows of it.
  struct ListedName {
    TextFingerprints::File* file = nullptr;
    std::int32_t firstEntry = -1;  // the others follow through Entry::nextOfSameName
    std::uint32_t survivingEntries = 0;
    bool grouped = false;                   // has a fingerprint in this pass...
    std::uint64_t groupedUnder = 0;         // ...this one
    bool isListedLink = false;              // a symbolic link, once links are learnt...
    std::vector<FileIdentity> linkTargets;  // ...and what its chain leads to
  };
  // An entry of the list as the pass found it.
  struct Entry {
    std::uint32_t name = 0;
    std::int32_t nextOfSameName = -1;  // -1 ends the chain
  };

  SurvivingEntries list_;
  std::vector<Entry> entries_;
  std::vector<ListedName> names_;

  // Entries whose names have a fingerprint in this pass, by fingerprint. Dead
  // entries stay until the group is walked.
  std::unordered_map<std::uint64_t, Members> groups_;
  std::size_t ungroupedEntries_ = 0;
  int deleted_ = 0;

  // Started when the walk first needs a fingerprint; by name.
  std::optional<FingerprintingAhead> ahead_;
  // The first entry whose turn's openings are not yet expected.
  std::uint32_t expectedUpTo_ = 0;

  // What the listed symbolic links point to, learnt when the first deletion
  // asks: how many listed links lead to each file or link.
  bool linksLearnt_ = false;
  std::map<FileIdentity, int> listedLinksTo_;
};

Pass::Pass(const toolkit::Folder& folder, PassOperations& ops, TextFingerprints& fingerprints,
           VerifiedDeletion& deletion)
    : folder_(folder), ops_(ops), fingerprints_(fingerprints), deletion_(deletion) {
  fingerprints_.beginPass();
  const int count = std::max(ops_.fileCount(), 0);
  fingerprints_.reserve(static_cast<std::size_t>(count));
  groups_.reserve(static_cast<std::size_t>(count));
  names_.reserve(static_cast<std::size_t>(count));
  list_ = SurvivingEntries(static_cast<std::size_t>(count));
  entries_.resize(static_cast<std::size_t>(count));
  std::vector<std::int32_t> lastEntry;  // by name
  for (int entry = 0; entry < count; ++entry) {
    TextFingerprints::File& file = fingerprints_.file(ops_.fileName(entry));
    if (!fingerprints_.seenThisPass(file)) {
      fingerprints_.numberForThisPass(file, static_cast<std::uint32_t>(names_.size()));
      ListedName& added = names_.emplace_back();
      added.file = &file;
      added.firstEntry = entry;
      lastEntry.push_back(entry);
    } else {
      entries_[lastEntry[file.numberInPass]].nextOfSameName = entry;
      lastEntry[file.numberInPass] = entry;
    }
    entries_[entry].name = file.numberInPass;
    ++names_[file.numberInPass].survivingEntries;
  }
  ungroupedEntries_ = static_cast<std::size_t>(count);
}

int Pass::run() {
  int last = static_cast<int>(list_.size()) - 1;
  int reference = -1;
  if (reference >= last) {
    ops_.setProgress(ops_.progressMax());
    return 0;
  }
  do {
    ++reference;
    const auto referenceEntry = static_cast<std::uint32_t>(list_.indexAt(reference));
    const std::uint32_t referenceName = entries_[referenceEntry].name;
    const std::string& name = *names_[referenceName].file->name;
    if (ops_.fileName(reference) != name) throwListChanged();
    ops_.setReferenceCaption("Nr : " + std::to_string(reference + 1) + " - " + name);
    ops_.showReferenceFile(name);
    const std::uint64_t referenceFingerprint = fingerprintOf(referenceName);

    // Memo2 is loaded (and cleared again) for every entry of another name
    // that the walk reaches, and it reaches one whenever there is one.
    const bool comparesAny = list_.size() > names_[referenceName].survivingEntries;
    if (ungroupedEntries_ > 0) {
      // Some files have no fingerprint in this pass yet: walk every position,
      // loading as the walk goes, so that a file that cannot be loaded fails
      // where a walk that loads every candidate would fail.
      Members everyone;
      everyone.reserve(list_.size());
      for (std::uint32_t entry = 0; entry < entries_.size(); ++entry) {
        if (list_.contains(entry)) everyone.push_back(entry);
      }
      walkCandidates(everyone, referenceName, referenceFingerprint, true);
    } else {
      expectOpenings(referenceEntry);
      // Only entries with the reference's fingerprint can be deleted; the walk
      // passes over the others without an effect. Most texts have one file,
      // and a group of the reference alone has nothing to walk.
      const Members& group = groups_[referenceFingerprint];
      if (group.size() > 1) {
        const Members sameFingerprint = group;  // deletions change the group
        walkCandidates(sameFingerprint, referenceName, referenceFingerprint, false);
      }
    }
    deletion_.endOfTurn();
    if (comparesAny) ops_.clearComparedView();
    ops_.clearReferenceView();
    ops_.setProgress(reference);
    last = static_cast<int>(list_.size()) - 1;
  } while (reference < last);
  deletion_.finish();
  ops_.setProgress(ops_.progressMax());
  return deleted_;
}

// The candidate loop of one turn, over the entries that matter, in list order.
// The loop's position only moves forward, one place per step, while a
// deletion moves every later entry one place back; so an entry is reached
// unless it has moved onto a position the loop has already passed (the one
// that moves into a deleted entry's place).
void Pass::walkCandidates(const Members& members, std::uint32_t referenceName,
                          std::uint64_t referenceFingerprint, bool checkEach) {
  std::int64_t candidate = -1;
  for (const std::uint32_t entry : members) {
    if (!list_.contains(entry)) continue;
    const auto position = static_cast<std::int64_t>(list_.positionOf(entry));
    if (position <= candidate) continue;
    candidate = position;
    const std::uint32_t name = entries_[entry].name;
    if (name == referenceName) continue;  // the reference is known by its name
    const std::uint64_t fingerprint = checkEach ? fingerprintOf(name) : names_[name].groupedUnder;
    if (fingerprint == referenceFingerprint) compareAndDelete(referenceName, name);
  }
}

void Pass::compareAndDelete(std::uint32_t referenceName, std::uint32_t candidateName) {
  const TextFingerprints::File& kept = *names_[referenceName].file;
  const TextFingerprints::File& copy = *names_[candidateName].file;
  const std::string& candidate = *copy.name;
  const KnownTexts known{kept.signature, kept.fingerprint, copy.signature, copy.fingerprint};
  VerifiedTexts seen;
  const DeletionOutcome outcome = deletion_.deleteIfSameText(
      folder_, *kept.name, candidate, seen,
      [this](const FileSignature& signature) { return pointedToByListedLink(signature); }, &known);
  // Texts not read were found unchanged: their fingerprints stand.
  if (seen.textsRead) record(referenceName, seen.referenceSignature, seen.referenceText);
  if (outcome != DeletionOutcome::kDeleted) {
    // A refused deletion leaves the list as it was. Texts that differ after
    // all mean a file changed: its new fingerprint counts from now on.
    if (seen.textsRead) record(candidateName, seen.candidateSignature, seen.candidateText);
    return;
  }
  ++deleted_;
  dropName(candidateName);
  ops_.fileDeleted(candidate);
  if (ops_.fileCount() != static_cast<int>(list_.size())) throwListChanged();
}

void Pass::startAhead() {
  if (ahead_) return;
  // Not before the walk first needs a fingerprint: what happens to the files
  // until then is seen as the walk would see it.
  std::vector<FingerprintingAhead::File> ahead;
  ahead.reserve(names_.size());
  for (const ListedName& each : names_) {
    ahead.push_back({each.file->name, each.file->fingerprinted, each.file->signature});
  }
  ahead_.emplace(folder_, std::move(ahead));
}

// Once every file has a fingerprint, each turn compares the reference with the
// other files of its fingerprint, in list order: those are opened ahead for
// the turns to come. A group is walked at its first listed entry's turn; a
// later entry becomes a reference only where a deletion was refused, and
// opens itself.
void Pass::expectOpenings(std::uint32_t referenceEntry) {
  OpeningAhead& opening = deletion_.openingAhead();
  opening.beginTurn(referenceEntry);
  expectedUpTo_ = std::max(expectedUpTo_, referenceEntry);
  for (; expectedUpTo_ < entries_.size(); ++expectedUpTo_) {
    const std::uint32_t entry = expectedUpTo_;
    if (!list_.contains(entry)) continue;
    const std::uint32_t name = entries_[entry].name;
    if (!names_[name].grouped) continue;
    const auto found = groups_.find(names_[name].groupedUnder);
    if (found == groups_.end() || found->second.size() < 2) continue;
    const Members& group = found->second;
    const auto first = std::find_if(group.begin(), group.end(), [this](std::uint32_t member) {
      return list_.contains(member);
    });
    if (first == group.end() || *first != entry) continue;
    const auto compared = [&](std::uint32_t member) {
      return list_.contains(member) && entries_[member].name != name;
    };
    const auto openings =
        1 + static_cast<std::size_t>(std::count_if(group.begin(), group.end(), compared));
    if (openings < 2 || openings > OpeningAhead::kCapacity) continue;
    if (openings > opening.room()) break;
    opening.expect(folder_, entry, *names_[name].file->name);
    for (const std::uint32_t member : group) {
      if (compared(member))
        opening.expect(folder_, entry, *names_[entries_[member].name].file->name);
    }
  }
}

// A file that a listed link points to stays while the link is listed, so that
// no deletion leaves a listed link dangling. Links are learnt from every
// listed file's check, which the first deletion therefore waits for; a file
// that could not be checked is reported where the walk reaches it, not here.
bool Pass::pointedToByListedLink(const FileSignature& signature) {
  if (!linksLearnt_) {
    linksLearnt_ = true;
    startAhead();
    for (std::uint32_t name = 0; name < names_.size(); ++name) {
      if (names_[name].survivingEntries == 0) continue;
      const FingerprintingAhead::Outcome& outcome = ahead_->outcome(name);
      const FileSignature* seen = nullptr;
      if (outcome.kind == FingerprintingAhead::Outcome::Kind::kLoaded) seen = &outcome.signature;
      if (outcome.kind == FingerprintingAhead::Outcome::Kind::kUnchanged) {
        seen = &names_[name].file->signature;
      }
      if (!seen || !seen->nameIsLink()) continue;
      ListedName& link = names_[name];
      link.isListedLink = true;
      link.linkTargets = linkTargets(folder_, *link.file->name);
      for (const FileIdentity& target : link.linkTargets) ++listedLinksTo_[target];
    }
  }
  if (listedLinksTo_.empty()) return false;
  const FileIdentity held = signature.nameIsLink()
                                ? FileIdentity{signature.linkDevice, signature.linkInode}
                                : identityOf(signature.file);
  return listedLinksTo_.count(held) > 0;
}

std::uint64_t Pass::fingerprintOf(std::uint32_t name) {
  TextFingerprints::File& file = *names_[name].file;
  if (names_[name].grouped && fingerprints_.checkedThisPass(file)) return names_[name].groupedUnder;
  startAhead();
  const FingerprintingAhead::Outcome& outcome = ahead_->outcome(name);
  switch (outcome.kind) {
    case FingerprintingAhead::Outcome::Kind::kUnchanged:
      fingerprints_.recordUnchanged(file);
      break;
    case FingerprintingAhead::Outcome::Kind::kLoaded:
      fingerprints_.record(file, outcome.signature, outcome.fingerprint);
      break;
    case FingerprintingAhead::Outcome::Kind::kFailed:
      if (outcome.exception) std::rethrow_exception(outcome.exception);
      toolkit::throwReadFailure(folder_, *file.name, outcome.failure);
  }
  regroup(name, file.fingerprint);
  return file.fingerprint;
}

void Pass::record(std::uint32_t name, const FileSignature& signature, std::string_view text) {
  TextFingerprints::File& file = *names_[name].file;
  fingerprints_.record(file, signature, text);
  regroup(name, file.fingerprint);
}

void Pass::regroup(std::uint32_t name, std::uint64_t fingerprint) {
  if (names_[name].grouped) {
    if (names_[name].groupedUnder == fingerprint) return;
    Members& old = groups_[names_[name].groupedUnder];
    for (auto entry = names_[name].firstEntry; entry >= 0; entry = entries_[entry].nextOfSameName) {
      const auto at = std::find(old.begin(), old.end(), static_cast<std::uint32_t>(entry));
      if (at != old.end()) old.erase(at);
    }
  } else {
    ungroupedEntries_ -= names_[name].survivingEntries;
  }
  Members& group = groups_[fingerprint];
  for (auto entry = names_[name].firstEntry; entry >= 0; entry = entries_[entry].nextOfSameName) {
    const auto index = static_cast<std::uint32_t>(entry);
    group.insert(std::upper_bound(group.begin(), group.end(), index), index);
  }
  names_[name].grouped = true;
  names_[name].groupedUnder = fingerprint;
}

void Pass::dropName(std::uint32_t name) {
  for (auto entry = names_[name].firstEntry; entry >= 0; entry = entries_[entry].nextOfSameName) {
    if (!list_.contains(entry)) continue;
    list_.erase(entry);
    --names_[name].survivingEntries;
    if (!names_[name].grouped) --ungroupedEntries_;
  }
  ListedName& gone = names_[name];
  if (gone.isListedLink) {
    for (const FileIdentity& identity : gone.linkTargets) {
      const auto target = listedLinksTo_.find(identity);
      if (--target->second == 0) listedLinksTo_.erase(target);
    }
    gone.isListedLink = false;
  }
}

}  // namespace

int DuplicateRemoval::runPass(const toolkit::Folder& folder, PassOperations& ops) {
  return Pass(folder, ops, fingerprints_, deletion_).run();
}

void DuplicateRemoval::runFirstPass(const toolkit::Folder& folder, PassOperations& ops) {
  fingerprints_.clear();
  runPass(folder, ops);
}

void DuplicateRemoval::runLaterPasses(const toolkit::Folder& folder, PassOperations& ops) {
  struct Forget {
    TextFingerprints& fingerprints;
    ~Forget() { fingerprints.clear(); }
  } forget{fingerprints_};
  while (runPass(folder, ops) > 0) {
  }
}

}  // namespace vesmor
