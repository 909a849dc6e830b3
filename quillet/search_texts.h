/*
 * Keeps the message-box wording in one place, as constants shared by every source file that
 * includes it. Texts and captions are separate; view preparation, for example, passes kCannotOpen
 * and kCannotOpenCaption together to one box.
 */
#pragma once

// The boxes' texts and captions that both searches show.
namespace quillet::texts {

inline constexpr const char* kFound = " Znaleziono : ";
inline constexpr const char* kNotFound = " Nie znaleziono wyrazenia : ";
inline constexpr const char* kSaveQuestion = " Zapisac plik w innym katalogu ?";
inline constexpr const char* kSaveFailed =
    " Nie mozna zapisac pliku. Blad w katalogu C:\\SPRAWDZONE ";
inline constexpr const char* kSaveFailedCaption = "Error !!!";
inline constexpr const char* kFindNext = " Znalezc nastepne ?";
inline constexpr const char* kFindNextCaption = " Znaleziono";
inline constexpr const char* kCannotOpen = " Problemy z otwarciem pliku.";
inline constexpr const char* kCannotOpenCaption = " Error !!!";

}  // namespace quillet::texts
