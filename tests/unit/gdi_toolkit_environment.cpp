// The unit tests of the graphics layer draw text through the toolkit's layer, installed
// as the program's start-up installs it.
#include <memory>

#include <gtest/gtest.h>

#include "platform/qt/gdi_toolkit.h"

namespace {

class GdiToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override { m_toolkit = std::make_unique<pibo::qt::GdiToolkit>(); }
    void TearDown() override { m_toolkit.reset(); }

private:
    std::unique_ptr<pibo::qt::GdiToolkit> m_toolkit;
};

[[maybe_unused]] testing::Environment* const g_env =
    testing::AddGlobalTestEnvironment(new GdiToolkitEnvironment);

} // namespace
