// Message boxes without a Qt application: the hook first, else the console form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "message_box_recorder.h"
#include "platform/msgbox.h"

using namespace platform;

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  // The hook, the presenter and the environment variable are process-wide. One left behind would
  // answer the boxes of later tests.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetMessageBoxPresenter(nullptr);
    unsetenv("K8_MSGBOX_ANSWER");
  }
};

TEST_F(MessageBoxTest, TheHookSeesTheBoxAndGivesTheAnswer) {
  // IDNO is not the default answer of a Yes/No box, so getting it back shows that it came from the
  // hook. The empty standard error shows that the console form did not run as well.
  k8test::MessageBoxRecorder recorder(IDNO);
  const std::vector<MessageBoxCall>& calls = recorder.boxes();
  testing::internal::CaptureStderr();
  int answer = MessageBox(12, "Really delete Smith ?", "Confirm Deletion",
                          MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(answer, IDNO);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, 12);
  EXPECT_EQ(calls[0].text, "Really delete Smith ?");
  EXPECT_EQ(calls[0].caption, "Confirm Deletion");
  EXPECT_EQ(calls[0].style, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(MessageBoxTest, TheConsoleFormIsOneStableLine) {
  testing::internal::CaptureStderr();
  // The text mixes both line endings: "\r\n" counts as one break and "\n" as another, and each
  // becomes " | ", so the output stays on one line.
  int answer = MessageBox(0, "Out of memory.\r\nSecond line\nThird", "RDBMS",
                          MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "K8 MessageBox [RDBMS]: Out of memory. | Second line | Third\n");
  EXPECT_EQ(answer, IDOK);
}

TEST_F(MessageBoxTest, ConsoleAnswersAreTheDefaultButtonOrTheSetting) {
  struct Case {
    UINT style;
    const char* setting;
    int expected;
  };
  // Without a setting the default button decides, so MB_DEFBUTTON2 on a Yes/No box gives No. A
  // setting counts only if the box has that button: "retry" on Yes/No falls back to Yes.
  std::vector<Case> cases = {
      {MB_YESNO, nullptr, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, nullptr, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, nullptr, IDCANCEL},
      {MB_RETRYCANCEL, "cancel", IDCANCEL},
      {MB_OK, "cancel", IDOK},  // the box has no Cancel
      {MB_ABORTRETRYIGNORE, "ignore", IDIGNORE},
      {MB_YESNO, "retry", IDYES},
  };
  for (const Case& c : cases) {
    if (c.setting) {
      setenv("K8_MSGBOX_ANSWER", c.setting, 1);
    } else {
      unsetenv("K8_MSGBOX_ANSWER");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.expected)
        << c.style << " " << (c.setting ? c.setting : "-");
    // Ends the capture, since only one can be active at a time and the next case starts its own.
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(MessageBoxTest, APresenterTakesThePlaceOfTheGuiForm) {
  SetMessageBoxPresenter([](const MessageBoxCall& call) {
    // A wrong caption would give IDCANCEL, so IDOK shows that the call reached the presenter with
    // its caption intact.
    return call.caption == "Number Too High" ? IDOK : IDCANCEL;
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(0, "A number less than 1,000 is required!", "Number Too High",
                       MB_OK | MB_ICONINFORMATION),
            IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
