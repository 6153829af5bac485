// The bindings tests' world: a session whose warning procedure records every reported message,
// the catalog "BOOK" built through the exports in a private directory, a parent window with
// real list boxes, combo boxes and edit controls, and a spy that records what a control is
// sent.
//
// BOOK holds
//   Sites  DESCRIPTIO C 12 (primary key), TYPE N 2, VISITED D, FAVORITE C 1 (default "N");
//          index on TYPE; rows Gamma 1 19950307 Y, Alpha 3 19930327 N, Beta 1 (no date) N
//   Notes  NAME C 8 (primary key), BODY M, then DATA B
//   Files  NAME C 8 (primary key), DATA B, then BODY M
//   Cards  NAME C 10 (primary key), CITY C 12, AGE N 3, BORN D, KIND C 1 (default "P"), NOTE M;
//          rows Smith Oslo 42 19930327 P "Likes tea", Jones (no city) 7 20090105 C
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/session.h"
#include "message_box_recorder.h"
#include "warning_recorder.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "qt_environment.h"
#include "temp_dir.h"

namespace k8test {

using Messages = std::vector<std::string>;

// One message a spied control was sent, with the data it pointed to.
struct SpiedMessage {
  platform::UINT msg;
  platform::WPARAM wParam;
  std::string text;          // LB_ADDSTRING, CB_ADDSTRING
  std::vector<int> tabStops;  // LB_SETTABSTOPS
};

// Records the messages a control is sent and passes them on; it can refuse additions after a
// number of them, as a full list box does.
class ControlSpy {
 public:
  explicit ControlSpy(platform::HWND control) : control_(control) {
    Spies()[control] = this;
    previous_ = platform::SetWindowProc(control, &ControlSpy::Proc);
  }
  ~ControlSpy() {
    if (platform::IsWindow(control_)) platform::SetWindowProc(control_, previous_);
    Spies().erase(control_);
  }
  ControlSpy(const ControlSpy&) = delete;
  ControlSpy& operator=(const ControlSpy&) = delete;

  void RefuseAdditionsAfter(int count) { additionsLeft_ = count; }
  const std::vector<SpiedMessage>& messages() const { return messages_; }
  // The messages of these kinds, in order.
  std::vector<SpiedMessage> Of(std::initializer_list<platform::UINT> kinds) const {
    std::vector<SpiedMessage> found;
    for (const SpiedMessage& m : messages_) {
      for (platform::UINT kind : kinds) {
        if (m.msg == kind) found.push_back(m);
      }
    }
    return found;
  }
  void Clear() { messages_.clear(); }

 private:
  static std::map<platform::HWND, ControlSpy*>& Spies() {
    static std::map<platform::HWND, ControlSpy*> spies;
    return spies;
  }
  static platform::LRESULT Proc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
    ControlSpy* spy = Spies().at(hwnd);
    SpiedMessage seen{msg, wParam, {}, {}};
    const bool adding = msg == platform::LB_ADDSTRING || msg == platform::CB_ADDSTRING;
    if (adding) seen.text = reinterpret_cast<const char*>(lParam);
    if (msg == platform::LB_SETTABSTOPS) {
      const int* stops = reinterpret_cast<const int*>(lParam);
      seen.tabStops.assign(stops, stops + wParam);
    }
    spy->messages_.push_back(seen);
    if (adding && spy->additionsLeft_ >= 0 && spy->additionsLeft_-- == 0) {
      spy->additionsLeft_ = 0;
      return platform::LB_ERRSPACE;
    }
    return platform::CallWindowProc(spy->previous_, hwnd, msg, wParam, lParam);
  }

  platform::HWND control_;
  platform::WNDPROC previous_ = nullptr;
  int additionsLeft_ = -1;
  std::vector<SpiedMessage> messages_;
};

class BindingsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The messages reported since the last call.
  Messages TakeMessages() {
    Messages messages;
    messages.swap(ReportedMessages());
    return messages;
  }
  static std::string Joined(const Messages& messages);

  std::string CatalogFile() const { return dir_.file("BOOK.SC"); }
  K8TABLE Open(const char* table);
  // Adds a row through DB_ADDROW.
  void AddRow(K8TABLE table, const std::string& values);

  platform::HWND ListBox(uint32_t style = platform::LBS_NOTIFY | platform::LBS_USETABSTOPS);
  platform::HWND ComboBox();
  platform::HWND Edit(const char* text = "");

  // The lines of a list box, the items of a combo box.
  static std::vector<std::string> Lines(platform::HWND listBox);
  static std::vector<std::string> Items(platform::HWND comboBox);
  // A column's text of the current row, through DB_GETTEXT.
  std::string Text(K8TABLE table, const char* column);
  // Makes the row satisfying the condition current; false when there is none.
  bool Find(K8TABLE table, const char* condition);

  k8::Session& session() const { return *k8::FindSession(user_); }

  TempDir dir_;
  K8USER user_ = 0;
  platform::HWND parent_ = 0;
  int nextId_ = 100;
};

}  // namespace k8test
