#include "vesmor/core/pass_plan.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "vesmor/core/surviving_entries.h"

namespace vesmor {
namespace {

// The walk of one pass, in memory. Positions are those of the file list;
// entries are the list's entries as the pass found them, by their index then.
class Walk {
 public:
  Walk(const std::vector<ListedFile*>& files, const std::vector<std::uint32_t>& entryNames);
  PassPlan run();

 private:
  using Members = std::vector<std::uint32_t>;  // entry indices in list order

  // False when the walk stopped.
  bool walkCandidates(const Members& members, std::uint32_t referenceName, bool checkEach);
  bool compare(std::uint32_t referenceName, std::uint32_t candidateName);
  void dropName(std::uint32_t name);
  bool pointedToByListedLink(const ListedFile& file) const;
  void stopAt(PassPlan::Stop::Kind kind, std::uint32_t name, toolkit::SystemError error = {});

  const std::vector<ListedFile*>& files_;

  struct ListedName {
    std::int32_t firstEntry = -1;  // the others follow through Entry::nextOfSameName
    std::uint32_t survivingEntries = 0;
    bool isListedLink = false;
  };
  struct Entry {
    std::uint32_t name = 0;
    std::int32_t nextOfSameName = -1;  // -1 ends the chain
  };

  SurvivingEntries list_;
  std::vector<Entry> entries_;
  std::vector<ListedName> names_;
  // Entries of readable names, by fingerprint; dead entries stay until the
  // group is walked.
  std::unordered_map<std::uint64_t, Members> groups_;
  // Living entries whose file could not be read: while there are any, each
  // turn walks every position, so that the walk stops where a walk loading
  // every file would.
  std::size_t unreadableEntries_ = 0;
  // How many listed links lead to each file or link.
  std::map<FileIdentity, int> listedLinksTo_;

  PassPlan plan_;
};

FileIdentity heldBy(const ListedFile& file) {
  const FileSignature& signature = file.signature;
  return signature.nameIsLink() ? FileIdentity{signature.linkDevice, signature.linkInode}
                                : FileIdentity{signature.file.device, signature.file.inode};
}

Walk::Walk(const std::vector<ListedFile*>& files, const std::vector<std::uint32_t>& entryNames)
    : files_(files), list_(entryNames.size()), entries_(entryNames.size()), names_(files.size()) {
  std::vector<std::int32_t> lastEntry(files.size(), -1);
  for (std::size_t entry = 0; entry < entryNames.size(); ++entry) {
    const std::uint32_t name = entryNames[entry];
    entries_[entry].name = name;
    if (lastEntry[name] < 0) {
      names_[name].firstEntry = static_cast<std::int32_t>(entry);
    } else {
      entries_[static_cast<std::size_t>(lastEntry[name])].nextOfSameName =
          static_cast<std::int32_t>(entry);
    }
    lastEntry[name] = static_cast<std::int32_t>(entry);
    ++names_[name].survivingEntries;
    const ListedFile& file = *files_[name];
    if (!file.readable()) {
      ++unreadableEntries_;
    } else if (file.wholeRead) {
      // A file read in part has a text of its own: no other shares its start.
      groups_[file.fingerprint].push_back(static_cast<std::uint32_t>(entry));
    }
  }
  for (std::uint32_t name = 0; name < files_.size(); ++name) {
    const ListedFile& file = *files_[name];
    if (names_[name].survivingEntries == 0 || !file.readable() || !file.signature.nameIsLink()) {
      continue;
    }
    names_[name].isListedLink = true;
    for (const FileIdentity& target : file.linkTargets) ++listedLinksTo_[target];
  }
}

void Walk::stopAt(PassPlan::Stop::Kind kind, std::uint32_t name, toolkit::SystemError error) {
  plan_.stop = PassPlan::Stop{kind, plan_.turns.size() - 1, plan_.deletions.size(), name, error};
}

PassPlan Walk::run() {
  int last = static_cast<int>(list_.size()) - 1;
  int reference = -1;
  while (reference < last) {
    ++reference;
    const auto referenceEntry = static_cast<std::uint32_t>(list_.indexAt(reference));
    const std::uint32_t referenceName = entries_[referenceEntry].name;
    // Memo2 is loaded (and cleared again) for every entry of another name
    // that the walk reaches, and it reaches one whenever there is one.
    plan_.turns.push_back({static_cast<std::uint32_t>(reference), referenceName,
                           list_.size() > names_[referenceName].survivingEntries, 0});
    bool goesOn = true;
    if (!files_[referenceName]->readable()) {
      stopAt(PassPlan::Stop::Kind::kCannotRead, referenceName);
      goesOn = false;
    } else if (unreadableEntries_ > 0) {
      Members everyone;
      everyone.reserve(list_.size());
      for (std::uint32_t entry = 0; entry < entries_.size(); ++entry) {
        if (list_.contains(entry)) everyone.push_back(entry);
      }
      goesOn = walkCandidates(everyone, referenceName, true);
    } else {
      // Only entries with the reference's fingerprint can be deleted; the walk
      // passes over the others without an effect.
      const auto group = files_[referenceName]->wholeRead
                             ? groups_.find(files_[referenceName]->fingerprint)
                             : groups_.end();
      if (group != groups_.end() && group->second.size() > 1) {
        const Members sameFingerprint = group->second;  // deletions change the group
        goesOn = walkCandidates(sameFingerprint, referenceName, false);
      }
    }
    plan_.turns.back().deletionsEnd = static_cast<std::uint32_t>(plan_.deletions.size());
    if (!goesOn) break;
    last = static_cast<int>(list_.size()) - 1;
  }
  return std::move(plan_);
}

// The candidate loop of one turn, over the entries that matter, in list order.
// The loop's position only moves forward, one place per step, while a
// deletion moves every later entry one place back; so an entry is reached
// unless it has moved onto a position the loop has already passed (the one
// that moves into a deleted entry's place).
bool Walk::walkCandidates(const Members& members, std::uint32_t referenceName, bool checkEach) {
  std::int64_t candidate = -1;
  const std::uint64_t referenceFingerprint = files_[referenceName]->fingerprint;
  for (const std::uint32_t entry : members) {
    if (!list_.contains(entry)) continue;
    const auto position = static_cast<std::int64_t>(list_.positionOf(entry));
    if (position <= candidate) continue;
    candidate = position;
    const std::uint32_t name = entries_[entry].name;
    if (name == referenceName) continue;  // the reference is known by its name
    const ListedFile& file = *files_[name];
    if (checkEach && !file.readable()) {
      stopAt(PassPlan::Stop::Kind::kCannotRead, name);
      return false;
    }
    if (file.wholeRead && files_[referenceName]->wholeRead &&
        file.fingerprint == referenceFingerprint && !compare(referenceName, name)) {
      return false;
    }
  }
  return true;
}

// Two files of one fingerprint: the copy goes unless a rule keeps it. False
// when the system would refuse to take it out: the walk stops there.
bool Walk::compare(std::uint32_t referenceName, std::uint32_t candidateName) {
  const ListedFile& kept = *files_[referenceName];
  const ListedFile& copy = *files_[candidateName];
  const bool stays = copy.signature.sameFileAs(kept.signature) ||
                     (kept.signature.nameIsLink() && !copy.signature.nameIsLink()) ||
                     copy.readOnly || copy.inUse || copy.unsettled || pointedToByListedLink(copy);
  if (stays) return true;
  if (copy.takeOutRefusal) {
    stopAt(PassPlan::Stop::Kind::kCannotTakeOut, candidateName, copy.takeOutRefusal);
    return false;
  }
  plan_.deletions.push_back({candidateName, referenceName});
  dropName(candidateName);
  return true;
}

// A file that a listed link points to stays while the link is listed, so that
// no deletion leaves a listed link dangling.
bool Walk::pointedToByListedLink(const ListedFile& file) const {
  return !listedLinksTo_.empty() && listedLinksTo_.count(heldBy(file)) > 0;
}

void Walk::dropName(std::uint32_t name) {
  for (auto entry = names_[name].firstEntry; entry >= 0; entry = entries_[entry].nextOfSameName) {
    const auto index = static_cast<std::size_t>(entry);
    if (!list_.contains(index)) continue;
    list_.erase(index);
    --names_[name].survivingEntries;
    if (!files_[name]->readable()) --unreadableEntries_;
  }
  ListedName& gone = names_[name];
  if (gone.isListedLink) {
    for (const FileIdentity& identity : files_[name]->linkTargets) {
      const auto target = listedLinksTo_.find(identity);
      if (--target->second == 0) listedLinksTo_.erase(target);
    }
    gone.isListedLink = false;
  }
}

}  // namespace

std::vector<std::uint32_t> PassPlan::keptFiles(std::size_t names) const {
  constexpr std::uint32_t kStays = UINT32_MAX;
  std::vector<std::uint32_t> deletedBy(names, kStays);  // the deletion of each name
  for (std::uint32_t index = 0; index < deletions.size(); ++index) {
    deletedBy[deletions[index].copy] = index;
  }
  std::vector<std::uint32_t> kept(deletions.size());
  // Later deletions first: a reference that goes later is followed to where
  // its own text stays, which is known by then.
  for (std::size_t index = deletions.size(); index-- > 0;) {
    const std::uint32_t reference = deletions[index].reference;
    const std::uint32_t referenceGoes = deletedBy[reference];
    kept[index] = referenceGoes == kStays ? reference : kept[referenceGoes];
  }
  return kept;
}

PassPlan planPass(const std::vector<ListedFile*>& names,
                  const std::vector<std::uint32_t>& entries) {
  return Walk(names, entries).run();
}

}  // namespace vesmor
