// The program's own two switches beside the standard command line: --lock and --help. Both are
// long options, which the standard command line takes for switches it does not know and ignores,
// so every other argument keeps its meaning and these two change nothing there.
#pragma once

#include <string>
#include <vector>

namespace pibo::switches {

struct ProgramSwitches {
    bool lock = false;
    bool help = false;
};

// Looks for the two switches, spelled exactly, anywhere among the arguments after the program
// name.
ProgramSwitches ReadProgramSwitches(const std::vector<std::string>& args);

// What --help prints.
std::string ProgramUsage(const std::string& programName);

} // namespace pibo::switches
