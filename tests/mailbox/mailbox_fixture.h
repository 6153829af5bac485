// A fresh address book for each test: a catalog with the sample addresses in a temporary
// directory that is the current directory, a "Wisp.ini" naming small scripts as the Internet
// programs, and the real main window started from it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine_api.h"
#include "gui_environment.h"
#include "message_box_recorder.h"
#include "platform/window.h"
#include "temp_dir.h"

namespace mbtest {

// The sample addresses of one Internet type, as mailbox-init adds them (description -> row).
struct SampleRow {
  std::string address;
  int visits;
  std::string lastVisit;  // stored form "YYYYMMDD", empty when never visited
  bool favourite;
};

class MailboxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Before SetUp starts the program: the settings file to write (nullopt: none at all).
  virtual std::optional<std::string> SettingsText();

  platform::HWND main() const { return main_; }
  platform::HWND Child(int id) const;
  // The program's own session, to read what it stored.
  std::string ListValue(const std::string& description, const char* column);
  bool HasRow(const std::string& description);

  // Clicks a push button or an owner-drawn button; a radio button on its indicator.
  void ClickButton(platform::HWND button);
  void ClickRadio(platform::HWND button);
  // The texts of a list box, in order.
  std::vector<std::string> ListTexts(platform::HWND list);
  // Selects (one click) and double-clicks a list box line by its text.
  void SelectLine(platform::HWND list, const std::string& text);
  void DoubleClickLine(platform::HWND list, const std::string& text);
  // Types into an edit control (replacing its text, given in UTF-8).
  void TypeInto(platform::HWND edit, const std::string& text);

  // Runs the action that opens a modal dialog; drive acts on the dialog (found through the
  // program's state) from inside its loop.
  void WithDialog(const std::function<void()>& open, platform::HWND* dialogSlot,
                  const std::function<void(platform::HWND)>& drive);

  // Whether the engine built here has the list box and edit bindings yet.
  bool ListBindingAvailable();
  bool EditBindingAvailable();

  std::string ReadSetting(const char* section, const char* key);
  std::string ProgramScript(const std::string& name);  // a script writing <name>.marker

  std::vector<platform::MessageBoxCall> BoxesWithCaption(const std::string& caption) const;

  k8test::TempDir dir_;
  std::string previousDirectory_;
  std::unique_ptr<k8test::MessageBoxRecorder> boxes_;
  platform::HWND main_ = 0;
};

// The five samples of World Wide Web addresses.
const std::map<std::string, SampleRow>& WebSamples();

}  // namespace mbtest
