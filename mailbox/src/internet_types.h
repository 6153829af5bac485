// The five Internet types: codes, settings keys, status texts and the texts that name them.
#pragma once

namespace mailbox {

constexpr int kInternetTypeCount = 5;
constexpr int kWorldWideWeb = 1;
constexpr int kGopher = 2;
constexpr int kEMail = 3;
constexpr int kNewsGroups = 4;
constexpr int kFtp = 5;

struct InternetType {
  int code;
  const char* settingsKey;
  const char* statusText;     // window title while the type is listed
  const char* notFoundText;   // start-up warning, formatted with the program path
  const char* fileDialogTitle;  // set-up dialog's Find
};

// By code 1 to 5.
const InternetType& TypeOf(int code);

}  // namespace mailbox
