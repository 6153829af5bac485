// Pictures of the main window (a type listed in an order, an address shown) and of the editing
// dialog, as a user sees them offscreen. They are saved to $MAILBOX_SCREENSHOT_DIR when it is
// set, else to the test's directory (the README's pictures come from the real program under
// Xvfb: scripts/screenshots).
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

#include "mailbox_fixture.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;

namespace mbtest {
namespace {

std::string ShotPath(const k8test::TempDir& dir, const char* name) {
  const char* target = std::getenv("MAILBOX_SCREENSHOT_DIR");
  return (target && *target ? std::string(target) : dir.path()) + "/" + name;
}

int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

TEST_F(MailboxTest, ScreenshotsOfTheMainWindowAndTheEditingDialog) {
  ClickButton(Child(kWebButton));
  ClickRadio(Child(kMostFrequentButton));
  SelectLine(Child(kAddressList), "W3 Consortium");
  ASSERT_EQ(GetDlgItemText(main(), kAddressField), "http://www.w3.org/");
  QImage mainShot = k8test::Widget(main())->grab().toImage();
  ASSERT_TRUE(mainShot.save(QString::fromStdString(ShotPath(dir_, "mailbox-main.png"))));
  EXPECT_EQ(mainShot.width(), 375);
  EXPECT_GT(CountColour(mainShot, qRgb(255, 255, 192)), 20000) << "the light yellow ground";
  EXPECT_GT(CountColour(mainShot, qRgb(255, 0, 0)), 10) << "the red label";

  QImage editShot;
  WithDialog([&] { ClickButton(Child(kAddButton)); }, &TheProgram().listEditDialog,
             [&](HWND dialog) {
               ClickRadio(GetDlgItem(dialog, kLeGopherRadio));
               TypeInto(GetDlgItem(dialog, kLeAddressField), "gopher://gopher.example.org/");
               TypeInto(GetDlgItem(dialog, kLeDescriptionField), "Example Gopher");
               editShot = k8test::Widget(dialog)->grab().toImage();
             });
  ASSERT_FALSE(editShot.isNull());
  ASSERT_TRUE(editShot.save(QString::fromStdString(ShotPath(dir_, "mailbox-edit.png"))));
  EXPECT_GT(editShot.width(), 300);
  EXPECT_GT(editShot.height(), 200);
}

}  // namespace
}  // namespace mbtest
