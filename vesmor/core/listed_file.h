#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/whole_file.h"
#include "vesmor/core/file_signature.h"
#include "vesmor/core/text_loader.h"

namespace vesmor {

// A file or link, by device and inode.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// What a click knows of one name of the file list: its text as last read,
// and what the passes' rules ask of a file that has a twin. Filled on worker
// threads (see file_survey.h), then read by the walk that plans a pass; each
// deletion afterwards touches only its own copy's record.
struct ListedFile {
  std::string name;

  // The file's text as last read: the signature it had then and the
  // fingerprint of its canonical form (see text_lines.h); or why it could not
  // be read.
  FileSignature signature;
  // The fingerprint of the canonical form's start (the first bytes of a text
  // read in part), which equal texts share: only files whose starts another
  // shares are read whole, and have the whole text's fingerprint.
  std::uint64_t start = 0;
  bool wholeRead = false;
  std::uint64_t fingerprint = 0;
  LoadFailure failure;
  std::exception_ptr exception;  // a failure of another kind
  bool readable() const { return !failure && !exception; }

  // The file as opened for that reading, kept while another file may share
  // its text, so that its deletion need not open it again (not on Windows,
  // where an open file may not be written by others).
  toolkit::WholeFile opened;

  // Asked only of files whose text another listed file shares:
  bool readOnly = false;
  // Another program has it open for writing, or the system cannot promise
  // that none has (see toolkit::platform::keepWritersOut); on Windows, one
  // has it open in a way that lets nobody delete it.
  bool inUse = false;
  // The system's error for taking it out of its folder, when it can be
  // foreseen (a folder that may not be written): the click stops there.
  toolkit::SystemError takeOutRefusal{};
  // For a symbolic link: every further link of its chain and the file at
  // its end.
  std::vector<FileIdentity> linkTargets;

  // How often it turned out otherwise than planned in this click (it
  // changed, another program took it up); after the second time it is
  // unsettled, and never planned to go again.
  int surprises = 0;
  bool unsettled = false;
};

}  // namespace vesmor
