// The platform object the program's entry owns. One made while another lives (a test's, a
// benchmark's) takes over the window system and the toolkit; when it goes, the other's are back,
// and an application it did not make is left alone.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/framework/window_system.h"
#include "platform/gdi/picture_decoder.h"
#include "platform/gdi/toolkit.h"
#include "platform/qt/platform.h"

namespace {

TEST(Platform, OneMadeOverAnotherPutsTheOtherBackAndLeavesTheApplicationAlone) {
    pibo::framework::WindowSystem* const outer = pibo::framework::TheWindowSystem();
    const pibo::gdi::SystemText* const outerText = pibo::gdi::InstalledSystemText();
    const pibo::gdi::PictureDecoder* const outerDecoder = pibo::gdi::InstalledPictureDecoder();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outerText, nullptr);
    ASSERT_NE(outerDecoder, nullptr);
    QCoreApplication* const application = QCoreApplication::instance();
    ASSERT_NE(application, nullptr);
    {
        pibo::qt::Platform inner;
        EXPECT_EQ(pibo::framework::TheWindowSystem(), &inner.WindowSystem());
        EXPECT_NE(pibo::gdi::InstalledSystemText(), outerText);
        EXPECT_NE(pibo::gdi::InstalledPictureDecoder(), outerDecoder);
        // Started over an existing application, it makes none of its own.
        EXPECT_TRUE(inner.WindowSystem().Start("pibo"));
        EXPECT_EQ(QCoreApplication::instance(), application);
    }
    EXPECT_EQ(pibo::framework::TheWindowSystem(), outer);
    EXPECT_EQ(pibo::gdi::InstalledSystemText(), outerText);
    EXPECT_EQ(pibo::gdi::InstalledPictureDecoder(), outerDecoder);
    EXPECT_EQ(QCoreApplication::instance(), application);
}

} // namespace
