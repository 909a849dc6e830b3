#pragma once

#include <string>
#include <vector>

// This process and others.
namespace toolkit::platform {

// The program's arguments after its name, as name bytes: argv's own on
// POSIX systems; on Windows those of the wide command line, since argv holds
// the ANSI code page's bytes, which spell few names.
std::vector<std::string> programArguments(int argc, char** argv);

long processId();
// Whether a process of that number runs now (ours included).
bool processRuns(long process);

// How many processors this process may run on (its affinity, as taskset or
// a job object sets it), at least 1.
unsigned usableProcessors();

}  // namespace toolkit::platform
