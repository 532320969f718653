// The unit tests of the graphics layer draw text through the toolkit's layer, installed
// as the program's start-up installs it.
#include <gtest/gtest.h>

#include "platform/qt/gdi_toolkit.h"

namespace {

class GdiToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override { pibo::qt::InstallGdiToolkit(); }
};

[[maybe_unused]] testing::Environment* const g_env =
    testing::AddGlobalTestEnvironment(new GdiToolkitEnvironment);

} // namespace
