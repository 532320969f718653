#include "platform/qt/process_environment.h"

#include <cstdlib>

#include "platform/qt/display_choice.h"
#include "platform/qt/session_bus.h"

namespace pibo::qt {

std::string DecideProcessEnvironment() {
    const DisplayChoice choice =
        ChooseDisplay(CurrentDisplayEnvironment(), ConnectingDisplayProbes());
    if (!choice.error.empty())
        return OpenDisplayFailureLine(choice.error);
    if (!choice.platform.empty())
        ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    DontStartASessionBus();
    return {};
}

} // namespace pibo::qt
