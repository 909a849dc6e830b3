#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vesmor/core/listed_file.h"

namespace vesmor {

// One pass of the walk as it will run, worked out in memory before any file
// is touched: which turns it takes, which copy each turn deletes, and where
// it stops. Names are indices into the list of names the plan was made for.
struct PassPlan {
  struct Deletion {
    std::uint32_t copy = 0;       // the name that goes
    std::uint32_t reference = 0;  // the turn's reference, whose text it holds
  };
  struct Turn {
    std::uint32_t position = 0;   // of the reference in the list as the turn begins
    std::uint32_t reference = 0;  // its name
    // The turn loads (and clears) the compared view: another name is listed.
    bool comparesAny = false;
    std::uint32_t deletionsEnd = 0;  // its deletions: from the last turn's end to this
  };
  // Where the walk stops with an error, instead of going on: before the
  // deletion of that index (in turn `turn`), because the named file cannot be
  // read there or because the system would refuse to take it out of its
  // folder (systemError).
  struct Stop {
    enum class Kind { kCannotRead, kCannotTakeOut };
    Kind kind = Kind::kCannotRead;
    std::size_t turn = 0;
    std::size_t deletion = 0;
    std::uint32_t name = 0;
    toolkit::SystemError systemError{};
  };

  std::vector<Turn> turns;
  std::vector<Deletion> deletions;
  std::optional<Stop> stop;

  // The name that holds the text of the copy of deletion `index` when the
  // pass is done: its reference, or, when that goes later in the pass too,
  // the one the reference's text stays in.
  std::vector<std::uint32_t> keptFiles(std::size_t names) const;
};

// Plans one pass over the list, given as the name of each entry in list order
// (a mask of several patterns may list a name twice), exactly as the walk
// compares and deletes: for each position the reference, then every other
// entry after it as it stands, each deletion taking its entries out of the
// list at once. Two files hold the same text when their fingerprints are
// equal (their texts are compared again when the copy goes). A copy stays
// when it is its reference's own file under another name, when its reference
// is a symbolic link and it is not, when it is read-only, in use or
// unsettled, or when a listed link leads to it. The first file the walk
// reaches that could not be read, and the first copy the system would refuse
// to take out, stop the pass.
PassPlan planPass(const std::vector<ListedFile*>& names, const std::vector<std::uint32_t>& entries);

}  // namespace vesmor
