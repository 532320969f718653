// Which platform the program asks Qt for, and the one line it prints when no display answers.
#include <gtest/gtest.h>

#include "platform/qt/display_choice.h"

using pibo::qt::ChooseDisplay;
using pibo::qt::DisplayEnvironment;
using pibo::qt::DisplayProbes;

TEST(DisplayChoice, PlatformOrTheReasonNoWindowCanOpen) {
    struct Case {
        const char* name;
        DisplayEnvironment env;
        bool waylandAnswers, x11Answers;
        const char* platform;
        const char* error;
    } cases[] = {
        {"nothing set",
         {},
         true,
         true,
         "",
         "no Wayland or X11 display (WAYLAND_DISPLAY and DISPLAY are unset)"},
        {"X11 only", {"", "", "", ":0"}, false, true, "xcb", ""},
        {"Wayland only", {"", "wayland-0", "", ""}, true, false, "wayland", ""},
        {"Wayland with Xwayland", {"", "wayland-0", "", ":0"}, true, true, "wayland;xcb", ""},
        {"Wayland gone, Xwayland left", {"", "wayland-0", "", ":0"}, false, true, "xcb", ""},
        {"handed-over Wayland connection", {"", "", "5", ""}, true, false, "wayland", ""},
        {"X11 display refuses",
         {"", "", "", ":99"},
         true,
         false,
         "",
         "the X11 display :99 refused the connection"},
        {"Wayland display refuses",
         {"", "wayland-9", "", ""},
         false,
         true,
         "",
         "the Wayland display wayland-9 refused the connection"},
        {"both refuse",
         {"", "wayland-9", "", ":99"},
         false,
         false,
         "",
         "the Wayland display wayland-9 and the X11 display :99 refused the connection"},
        {"the user's platform is kept", {"offscreen", "", "", ""}, false, false, "", ""},
        {"the user's xcb is kept", {"xcb", "wayland-0", "", ""}, true, false, "", ""},
    };
    for (const Case& c : cases) {
        int waylandProbes = 0;
        int x11Probes = 0;
        const DisplayProbes probes{[&] { return ++waylandProbes, c.waylandAnswers; },
                                   [&] { return ++x11Probes, c.x11Answers; }};
        const auto choice = ChooseDisplay(c.env, probes);
        EXPECT_EQ(choice.platform, c.platform) << c.name;
        EXPECT_EQ(choice.error, c.error) << c.name;
        // A display that is not named is never tried.
        if (c.env.waylandDisplay.empty() && c.env.waylandSocket.empty()) {
            EXPECT_EQ(waylandProbes, 0) << c.name;
        }
        if (c.env.x11Display.empty()) {
            EXPECT_EQ(x11Probes, 0) << c.name;
        }
    }
}

TEST(DisplayChoice, FailureLineNamesTheProgram) {
    EXPECT_EQ(pibo::qt::OpenDisplayFailureLine("the X11 display :99 refused the connection"),
              "pibo: cannot open a window: the X11 display :99 refused the connection");
}
