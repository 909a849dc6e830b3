#pragma once

#include <string>

namespace toolkit {
class Folder;
}

// Names as the Windows implementation files hand them to the system: a
// name's bytes are its UTF-8 text, as nameBytes() gives them, and every call
// that takes a name takes the UTF-16 name that Windows' wide calls take, so
// no name depends on the system's ANSI code page.
namespace toolkit::platform {

std::wstring wideName(const std::string& bytes);
std::string utf8Of(const wchar_t* wide, std::size_t count);
std::string utf8Of(const std::wstring& wide);
// The name in the folder as Windows' wide calls take it; an absolute name, or
// one in no folder, as it is.
std::wstring wideIn(const Folder& folder, const std::string& name);

}  // namespace toolkit::platform
