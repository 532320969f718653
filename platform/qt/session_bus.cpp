#include "platform/qt/session_bus.h"

#include <sys/stat.h>

#include "platform/win/environment.h"

namespace pibo::qt {

bool SessionBusReachable(const std::string& address, const std::string& runtimeDir,
                         const std::function<bool(const std::string&)>& isSocket) {
    if (!address.empty())
        return true;
    // libdbus's own default when no address is given: the user bus in the runtime folder.
    return !runtimeDir.empty() && isSocket(runtimeDir + "/bus");
}

void DontStartASessionBus() {
    using pibo::win::EnvironmentValue;
    const bool reachable =
        SessionBusReachable(EnvironmentValue("DBUS_SESSION_BUS_ADDRESS"),
                            EnvironmentValue("XDG_RUNTIME_DIR"), [](const std::string& path) {
                                struct stat st {};
                                return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
                            });
    if (!reachable)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace pibo::qt
