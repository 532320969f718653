// When the program keeps its libraries from starting a D-Bus session bus: only when none can be
// reached without starting one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/qt/session_bus.h"

TEST(SessionBus, ReachableOnlyThroughAnAddressOrTheUserBusSocket) {
    struct Case {
        const char* name;
        const char* address;
        const char* runtimeDir;
        std::set<std::string> sockets;
        bool reachable;
    } cases[] = {
        {"address given", "unix:path=/run/user/1000/bus", "/run/user/1000", {}, true},
        {"address given, no runtime folder", "unix:abstract=/tmp/dbus-x", "", {}, true},
        {"user bus socket", "", "/run/user/1000", {"/run/user/1000/bus"}, true},
        {"runtime folder without a bus", "", "/run/user/1000", {}, false},
        {"a bus socket elsewhere only", "", "/run/user/1000", {"/run/user/1001/bus"}, false},
        {"nothing set", "", "", {"/bus"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto isSocket = [&](const std::string& path) { return c.sockets.count(path) > 0; };
        EXPECT_EQ(pibo::qt::SessionBusReachable(c.address, c.runtimeDir, isSocket), c.reachable);
    }
}
