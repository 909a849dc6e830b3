#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// A command line of either program: options it knows, anywhere, and at most
// one folder. An argument that begins with "-" is an option.
struct CommandLineArguments {
  std::vector<std::string> options;   // as given, in their order
  std::optional<std::string> folder;  // name bytes
  std::string misuse;                 // what is wrong with it; empty when nothing is
};

CommandLineArguments splitCommandLine(const std::vector<std::string>& arguments,
                                      std::initializer_list<std::string_view> knownOptions);

bool hasOption(const CommandLineArguments& arguments, std::string_view option);

// The exit status of a program whose command line is wrong, and what it
// writes on its error output then: what is wrong, after the program's name,
// and its usage.
inline constexpr int kMisusedCommandLine = 2;
std::string misuseReport(std::string_view program, std::string_view misuse, std::string_view usage);

}  // namespace toolkit
