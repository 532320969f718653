#include "platform/qt/platform.h"

namespace pibo::qt {

Platform::Platform() : m_previousWindowSystem(pibo::framework::TheWindowSystem()) {
    pibo::framework::SetWindowSystem(&m_windowSystem);
}

Platform::~Platform() {
    m_application.Destroy();
    if (pibo::framework::TheWindowSystem() == &m_windowSystem)
        pibo::framework::SetWindowSystem(m_previousWindowSystem);
}

} // namespace pibo::qt
