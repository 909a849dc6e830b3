#pragma once

// Starts one of the programs as a user starts it from a shell, on POSIX
// systems (the Windows tests start them through CreateProcessW).
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/core/temp_folder.h"

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit (a signal)
  std::string out;
  std::string errors;
};

// Runs the program without a display (DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM unset), with the arguments, each quoted for the shell.
inline ProgramRun runWithoutDisplay(const std::string& program,
                                    const std::vector<std::string>& arguments) {
  const TempFolder scratch;
  const std::filesystem::path errorsFile = scratch.path() / "errors";
  const auto quoted = [](const std::string& text) {
    std::string result = "'";
    for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
  };
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + quoted(program);
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " 2>" + quoted(errorsFile.string());
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(errorsFile, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return run;
}
