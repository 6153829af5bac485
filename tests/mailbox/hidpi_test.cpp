// The address book on a screen of two pixels per device pixel (QT_SCALE_FACTOR=2): the toolbar
// pictures are drawn from their twice-size drawings, pixel for pixel, and the main window keeps
// its layout in device pixels and its place on the screen.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include "mailbox_fixture.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;

namespace mbtest {
namespace {

// Before the test environment makes the Qt application.
[[maybe_unused]] const bool g_scaled = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

TEST_F(MailboxTest, ToolbarPicturesAreDrawnAtTheDevicePixelRatio) {
  ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
  QWidget* web = k8test::Widget(Child(kWebButton));
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->size(), QSize(40, 25)) << "the layout stays in device pixels";
  QImage shown = web->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(80, 50));
  bool matched = false;
  for (char state : {'N', 'D', 'F', 'S'}) {
    QImage picture(QString(":/bitmaps/ODB_%1_6@2x.png").arg(state));
    ASSERT_EQ(picture.size(), QSize(80, 50)) << state;
    matched = matched || shown == picture.convertToFormat(QImage::Format_RGB32);
  }
  EXPECT_TRUE(matched) << "the button shows one of its twice-size pictures as drawn";
}

TEST_F(MailboxTest, TheMainWindowKeepsItsLayoutAndStaysOnTheScreen) {
  QWidget* window = k8test::Widget(main());
  ASSERT_NE(window, nullptr);
  const QRect free = window->screen()->availableGeometry();
  EXPECT_TRUE(free.contains(window->geometry().topLeft())) << "its title bar can be reached";
  QWidget* list = k8test::Widget(Child(kAddressList));
  EXPECT_EQ(list->height(), 100);
  RECT rect;
  GetWindowRect(main(), &rect);
  EXPECT_EQ(rect.left, window->frameGeometry().left()) << "the program sees where the window is";
  EXPECT_LE(rect.right, free.right() + 1) << "the window fits across";
}

}  // namespace
}  // namespace mbtest
