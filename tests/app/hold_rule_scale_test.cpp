// The hold rule under display scaling: the backend reads the cursor in device pixels, Qt
// places the AutoPlay button in logical pixels. Run at QT_SCALE_FACTOR 1, 1.5 and 2 (CMake);
// CORVANE_TEST_SCALE names the scale the run must see.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/device_pixels.h"
#include "main_window_fixture.h"

namespace corvane::app {
namespace {

TEST(DevicePixels, ToLogicalOnTheScreenThatHoldsThem) {
    struct Case {
        QRect logical;
        double ratio;
        platform::Point device;
        QPoint expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1.0, {300, 200}, {300, 200}},
        {{0, 0, 1280, 720}, 1.5, {300, 201}, {200, 134}},
        {{0, 0, 960, 540}, 2.0, {301, 200}, {150, 100}},
        {{1920, 0, 960, 540}, 2.0, {1920 + 300, 20}, {1920 + 150, 10}},  // a screen on the right
    };
    for (const Case& c : cases)
        EXPECT_EQ(logicalFromDevice(c.device, {c.logical, c.ratio}), c.expected) << c.ratio;
}

class HoldRuleScaleTest : public test::MainWindowFixture {
  protected:
    // Holds the primary button at `device` for 3 s of the controller's time.
    void holdAt(platform::Point device) {
        input.cursor = device;
        input.held[platform::Button::Left] = true;
        for (int i = 0; i < 40; ++i) {
            vloop.advance(100);
            QApplication::processEvents();
        }
        input.held[platform::Button::Left] = false;
        vloop.advance(100);
    }
};

// Holding the button on AutoPlay keeps auto-play on; holding it elsewhere stops it.
TEST_F(HoldRuleScaleTest, HoldOnAutoPlayKeepsPlayingAtEveryScale) {
    const char* expected = std::getenv("CORVANE_TEST_SCALE");
    auto w = make(vloop, {}, false);
    w->start();
    CBaseTemplateDlg& dlg = w->dialog();
    dlg.move(40, 30);
    QApplication::processEvents();
    const double ratio = dlg.screen()->devicePixelRatio();
    if (expected != nullptr) {
        ASSERT_DOUBLE_EQ(ratio, std::atof(expected)) << "QT_SCALE_FACTOR did not apply";
    }

    const QWidget& button = dlg.autoPlayButton();
    const QPoint logical = button.mapToGlobal(button.rect().center());
    const platform::Point device{static_cast<int>(std::lround(logical.x() * ratio)),
                                 static_cast<int>(std::lround(logical.y() * ratio))};
    ASSERT_EQ(QApplication::widgetAt(logical), &button);

    dlg.autoPlayButton().click();
    ASSERT_TRUE(run.autoPlayOn);
    holdAt(device);
    EXPECT_TRUE(run.autoPlayOn) << "held on AutoPlay at device " << device.x << "," << device.y;

    const QPoint beside = dlg.mapToGlobal(QPoint(dlg.width() + 200, 10));
    holdAt({static_cast<int>(beside.x() * ratio), static_cast<int>(beside.y() * ratio)});
    EXPECT_FALSE(run.autoPlayOn) << "held beside the window";
}

}  // namespace
}  // namespace corvane::app
