// Records every message box the code under test shows, answering with a scripted button.
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace k8test {

class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = platform::IDOK) : answer_(answer) {
    platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call);
      return answer_;
    });
  }
  ~MessageBoxRecorder() { platform::SetMessageBoxHook(nullptr); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  const std::vector<platform::MessageBoxCall>& boxes() const { return boxes_; }
  void clear() { boxes_.clear(); }
  void set_answer(int answer) { answer_ = answer; }

 private:
  int answer_;
  std::vector<platform::MessageBoxCall> boxes_;
};

}  // namespace k8test
