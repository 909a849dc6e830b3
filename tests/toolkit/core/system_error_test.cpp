// The kinds callers ask of a system error, each from the codes its system
// gives for it.
#include "toolkit/core/system/system_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using toolkit::SystemError;
using Kind = SystemError::Kind;

namespace {

// One row of the table below: a kind and the system codes that must read back as it. The list may
// not be empty, since the test takes its front, and the order matters only for that first code.
struct KindCodes {
  Kind kind;
  // Two names may share one number, as EAGAIN and EWOULDBLOCK do on Linux; the repeat only checks
  // the same code twice.
  std::vector<long> codes;  // the first is the one SystemError::of() gives
};

// Every kind with the codes of this system that are of it.
const std::vector<KindCodes> kKinds = {
#ifdef _WIN32
    {Kind::kNotFound,
     {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_BAD_NETPATH,
      ERROR_BAD_PATHNAME}},
    {Kind::kExists, {ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS}},
    {Kind::kInUse, {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION}},
    {Kind::kNameTooLong, {ERROR_FILENAME_EXCED_RANGE}},
    {Kind::kNotAFolder, {ERROR_DIRECTORY}},
    {Kind::kIsAFolder, {336}},  // ERROR_DIRECTORY_NOT_SUPPORTED
    {Kind::kLink, {ERROR_CANT_RESOLVE_FILENAME}},
    {Kind::kNotSupported, {ERROR_NOT_SUPPORTED}},
    {Kind::kNotImplemented, {ERROR_INVALID_FUNCTION}},
    {Kind::kInvalid, {ERROR_INVALID_PARAMETER}},
    {Kind::kNotPermitted, {ERROR_PRIVILEGE_NOT_HELD}},
    {Kind::kAccessDenied, {ERROR_ACCESS_DENIED}},
    {Kind::kReadOnlyVolume, {ERROR_WRITE_PROTECT}},
    {Kind::kTooManyOpenFiles, {ERROR_TOO_MANY_OPEN_FILES}},
    {Kind::kDiskFull, {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL}},
    {Kind::kIo, {ERROR_IO_DEVICE}},
    {Kind::kOther, {ERROR_NOT_READY, ERROR_DIR_NOT_EMPTY, ERROR_GEN_FAILURE}},
#else
    {Kind::kNotFound, {ENOENT}},
    {Kind::kExists, {EEXIST}},
    {Kind::kInUse, {EBUSY, EAGAIN, EWOULDBLOCK}},
    {Kind::kNameTooLong, {ENAMETOOLONG}},
    {Kind::kNotAFolder, {ENOTDIR}},
    {Kind::kIsAFolder, {EISDIR}},
    {Kind::kLink, {ELOOP}},
    {Kind::kNotSupported, {EOPNOTSUPP, ENOTSUP}},
    {Kind::kNotImplemented, {ENOSYS}},
    {Kind::kInvalid, {EINVAL}},
    {Kind::kNotPermitted, {EPERM}},
    {Kind::kAccessDenied, {EACCES}},
    {Kind::kReadOnlyVolume, {EROFS}},
    {Kind::kTooManyOpenFiles, {EMFILE, ENFILE}},
    {Kind::kDiskFull, {ENOSPC}},
    {Kind::kIo, {EIO}},
    {Kind::kOther, {EXDEV, ENOTEMPTY, EFBIG}},
#endif
};

}  // namespace

// Goes both ways through the table: from every code to its kind, then from the kind back to its
// first code. On POSIX, EBUSY and EAGAIN both read as kInUse, but of(kInUse) must give EBUSY.
TEST(SystemErrorKinds, EachKindFromTheSystemsCodes) {
  for (const KindCodes& row : kKinds) {
    for (const long code : row.codes) {
      const SystemError error = SystemError::ofCode(static_cast<int>(code));
      EXPECT_TRUE(error) << code;
      EXPECT_EQ(error.kind(), row.kind) << code;
      EXPECT_TRUE(error.is(row.kind)) << code;
    }
    // kOther gathers unrelated codes, so no single one is expected to stand for it.
    if (row.kind != Kind::kOther) {
      EXPECT_EQ(SystemError::of(row.kind).code(), row.codes.front()) << row.kind;
    }
  }
  // Every kind has its row.
  for (int kind = static_cast<int>(Kind::kNotFound); kind <= static_cast<int>(Kind::kOther);
       ++kind) {
    // The loop counts through the enum's numbers, so it relies on kNotFound coming first, kOther
    // last and no gaps between. A kind added between them without a row in kKinds fails here.
    EXPECT_TRUE(std::any_of(kKinds.begin(), kKinds.end(), [&](const KindCodes& row) {
      return static_cast<int>(row.kind) == kind;
    })) << static_cast<Kind>(kind);
  }
}

// A default-made error, code 0 and kNone must all be the same value, and it must test false, so
// that "if (error)" means failure. The table has no row for kNone, which leaves it to this test.
TEST(SystemErrorKinds, NoErrorIsExplicit) {
  const SystemError none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.kind(), Kind::kNone);
  EXPECT_EQ(none, SystemError::ofCode(0));
  EXPECT_EQ(SystemError::of(Kind::kNone), none);
  EXPECT_NE(SystemError::of(Kind::kNotFound), none);
}
