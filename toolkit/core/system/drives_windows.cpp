/*
 * Lists the drive letters with their kinds, and asks a single drive for its label or its share.
 * The listing leaves label and share empty, so a caller fills them in through the two slower
 * queries, each of which needs only the letter. The mount and device queries answer empty here.
 */
#include <windows.h>
#include <winnetwk.h>

#include <array>

#include "toolkit/core/system/drives.h"
#include "toolkit/core/system/windows_names.h"

namespace toolkit::platform {

std::vector<Drive> drives() {
  std::vector<Drive> found;
  const DWORD letters = GetLogicalDrives();
  for (int bit = 0; bit < 26; ++bit) {
    // Bit 0 stands for A, so a mask of 12 (bits 2 and 3) yields C and D, in letter order.
    if ((letters & (DWORD{1} << bit)) == 0) continue;
    Drive& drive = found.emplace_back();
    drive.letter = static_cast<char>('A' + bit);
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + bit), L':', L'\\', L'\0'};
    switch (GetDriveTypeW(root)) {
      case DRIVE_REMOVABLE:
        drive.kind = Drive::Kind::kRemovable;
        break;
      case DRIVE_FIXED:
        drive.kind = Drive::Kind::kFixed;
        break;
      case DRIVE_REMOTE:
        drive.kind = Drive::Kind::kNetwork;
        break;
      case DRIVE_CDROM:
        drive.kind = Drive::Kind::kCdRom;
        break;
      case DRIVE_RAMDISK:
        drive.kind = Drive::Kind::kRam;
        break;
      default:
        drive.kind = Drive::Kind::kUnknown;
    }
  }
  return found;
}

std::string driveLabel(char letter) {
  // The volume call wants the root with its trailing backslash, "C:\", while the network call
  // below takes the bare "C:".
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  std::array<wchar_t, MAX_PATH + 1> label{};
  if (!GetVolumeInformationW(root, label.data(), static_cast<DWORD>(label.size()), nullptr, nullptr,
                             nullptr, nullptr, 0)) {
    return {};  // a drive without a medium has no label
  }
  return utf8Of(std::wstring(label.data()));
}

std::string driveNetworkPath(char letter) {
  const wchar_t local[] = {static_cast<wchar_t>(letter), L':', L'\0'};
  std::array<wchar_t, 1024> share{};
  DWORD length = static_cast<DWORD>(share.size());
  // A drive that is not connected to a share fails here and gives an empty result, as does a share
  // name too long for the 1024 characters.
  if (WNetGetConnectionW(local, share.data(), &length) != NO_ERROR) return {};
  return utf8Of(std::wstring(share.data()));
}

std::string mountTableText() { return {}; }

std::string deviceLabel(const std::string&) { return {}; }

}  // namespace toolkit::platform
