#include "toolkit/core/application_title.h"

namespace toolkit {

std::string applicationTitle(std::string_view executablePath) {
  std::string_view name = executablePath;
#ifdef _WIN32
  const auto slash = name.find_last_of("\\/:");
#else
  const auto slash = name.find_last_of('/');
#endif
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  name = name.substr(0, name.find('.'));

  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] + ('a' - 'A'));
  }
  return title;
}

}  // namespace toolkit
