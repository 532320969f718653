// The program's own switches, --lock and --help, among the standard command line's arguments.
#include "platform/switches/program_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramSwitches, OnlyTheExactLongSwitchesCount) {
    using pibo::switches::ReadProgramSwitches;
    const struct {
        std::vector<std::string> args;
        bool lock;
        bool help;
    } cases[] = {
        {{}, false, false},
        {{"--lock"}, true, false},
        {{"--help"}, false, true},
        {{"file.txt", "--lock"}, true, false},
        {{"--lock", "--help"}, true, true},
        {{"-lock", "/lock", "--Lock", "--locked", "-h", "/?", "--help=x"}, false, false},
    };
    for (const auto& c : cases) {
        const auto s = ReadProgramSwitches(c.args);
        EXPECT_EQ(s.lock, c.lock) << ::testing::PrintToString(c.args);
        EXPECT_EQ(s.help, c.help) << ::testing::PrintToString(c.args);
    }
    const std::string usage = pibo::switches::ProgramUsage("pibo");
    EXPECT_NE(usage.find("--lock"), std::string::npos);
    EXPECT_NE(usage.find("quit"), std::string::npos);
}

} // namespace
