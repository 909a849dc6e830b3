#pragma once

#include <filesystem>
#include <string>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"

// The boxes' texts and captions that both searches show.
namespace quillet::texts {

inline constexpr const char* kFound = " Znaleziono : ";
inline constexpr const char* kNotFound = " Nie znaleziono wyrazenia : ";
inline constexpr const char* kSaveQuestion = " Zapisac plik w innym katalogu ?";
// The save failure names the output folder: on Windows the fixed C:\SPRAWDZONE,
// elsewhere the folder's path.
inline std::string saveFailed(const std::filesystem::path& outputFolder) {
  if constexpr (toolkit::platform::kWindows) {
    return " Nie mozna zapisac pliku. Blad w katalogu C:\\SPRAWDZONE ";
  }
  return " Nie mozna zapisac pliku. Blad w katalogu " + toolkit::platform::bytesOf(outputFolder) +
         " ";
}
inline constexpr const char* kSaveFailedCaption = "Error !!!";
inline constexpr const char* kFindNext = " Znalezc nastepne ?";
inline constexpr const char* kFindNextCaption = " Znaleziono";
inline constexpr const char* kCannotOpen = " Problemy z otwarciem pliku.";
inline constexpr const char* kCannotOpenCaption = " Error !!!";

}  // namespace quillet::texts
