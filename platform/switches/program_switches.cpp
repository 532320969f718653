#include "platform/switches/program_switches.h"

namespace pibo::switches {

ProgramSwitches ReadProgramSwitches(const std::vector<std::string>& args) {
    ProgramSwitches switches;
    for (const std::string& arg : args) {
        if (arg == "--lock")
            switches.lock = true;
        else if (arg == "--help")
            switches.help = true;
    }
    return switches;
}

std::string ProgramUsage(const std::string& programName) {
    return "Usage: " + programName +
           " [--lock] [FILE]\n"
           "A keyboard game for small children: every key shows a picture and plays a sound.\n"
           "\n"
           "  --lock   keep a small child in: full screen, the desktop's shortcuts do not\n"
           "           reach the desktop, and closing does nothing. To leave, hold Ctrl and Alt\n"
           "           and type the word quit.\n"
           "  --help   print this and end.\n"
           "\n"
           "Sounds are read from sounds/ and pictures from mypics/ below the current folder.\n"
           "Only one copy runs per user: a second start brings the first to the front, or does\n"
           "nothing while it is locked.\n";
}

} // namespace pibo::switches
