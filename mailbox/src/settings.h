// The settings file "Wisp.ini": read and written key by key, at the moment a value changes.
#pragma once
#include <string>

namespace mailbox {

constexpr const char* kMissingKey = "UNKNOWN";

// The five "Applications" paths, the five "Titles" and "Favorite" "Count" into the program state.
void ReadSettings();
// "Favorite" "Count" as stored ("UNKNOWN" when missing).
std::string ReadFavoriteCount();
// Writes one key; when the file cannot be written, says so once per session in a message box
// (the value still holds in memory for this session). Answers whether it was written.
bool WriteSetting(const char* section, const char* key, const std::string& value);

// The favourite place count as a number: its leading decimal digits, 0 when there are none.
int CountValue(const std::string& count);

}  // namespace mailbox
