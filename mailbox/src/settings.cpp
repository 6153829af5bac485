/*
 * Moves values between the settings file and the shared Program state. ReadSettings fills the
 * paths, titles and count, while WriteSetting changes only the file, so its callers update Program
 * themselves. An absent key reads as kMissingKey, not as an empty string.
 */
#include "settings.h"

#include <cctype>

#include "internet_types.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "program.h"

namespace mailbox {

void ReadSettings() {
  Program& p = TheProgram();
  for (int code = 1; code <= kInternetTypeCount; ++code) {
    const char* key = TypeOf(code).settingsKey;
    p.programPaths[code] =
        platform::GetPrivateProfileString("Applications", key, kMissingKey, p.settingsFile);
    p.programTitles[code] =
        platform::GetPrivateProfileString("Titles", key, kMissingKey, p.settingsFile);
  }
  p.favoriteCount = ReadFavoriteCount();
}

std::string ReadFavoriteCount() {
  return platform::GetPrivateProfileString("Favorite", "Count", kMissingKey,
                                           TheProgram().settingsFile);
}

bool WriteSetting(const char* section, const char* key, const std::string& value) {
  const std::string& file = TheProgram().settingsFile;
  if (platform::WritePrivateProfileString(section, key, value.c_str(), file)) return true;
  if (!TheProgram().settingsUnwritableShown) {
    // Set before the box opens, because the box takes the focus and a field that loses it can
    // cause another write.
    TheProgram().settingsUnwritableShown = true;
    platform::MessageBox(platform::GetFocus(),
                         "The settings file " + file +
                             " cannot be written.  Your changes hold until WISP ends.",
                         "Settings Not Saved", platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  return false;
}

int CountValue(const std::string& count) {
  int value = 0;
  for (char c : count) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // Once the value has six digits, further ones are skipped, so the int cannot overflow:
    // "12345678" gives 123456.
    if (value < 100000) value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace mailbox
