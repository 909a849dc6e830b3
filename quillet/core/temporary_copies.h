#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillet {

// The hidden name a copy is written under until it is whole:
// ".quillet-<8 hex digits>-<attempt>.tmp", the digits drawn at random.
std::string temporaryCopyName(int attempt);
// Whether a name has exactly that form.
bool isTemporaryCopyName(std::string_view name);

// The hidden name an old copy moves to while a new one takes its name, where
// the two cannot be swapped in one step: ".quillet-<8 hex digits>-<attempt>.old".
// Not of the temporary copies' form: the clean-up never removes it.
std::string setAsideCopyName(int attempt);

// Removes the temporary copies in the folder whose saves are gone (a killed
// or crashed Quillet); those still being written stay, and so does every
// other name. Whatever fails is passed over silently.
void removeAbandonedCopies(const std::filesystem::path& folder);

}  // namespace quillet
