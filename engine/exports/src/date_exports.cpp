// The date checks: DB_VALIDDATEFORMAT, DB_VALIDDATE, DB_VALIDDEFAULTDATE.
// They hand their reason to the caller's buffer and report nothing through the session.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "export_frame.h"
#include "frame/dates.h"

using namespace k8;

namespace {

constexpr size_t kMaxText = 255;  // texts in and out are at most 255 characters

constexpr const char* kInvalidUserHandle = "Invalid user handle.";
constexpr const char* kDateEmpty = "Date is empty.";
constexpr const char* kFormatEmpty = "Date format string is empty.";
constexpr const char* kInvalidFormatPrefix = "Invalid date format - ";

// A caller's text, nil as empty, cut to the engine's text length.
std::string_view Text(const char* text) {
  if (!text) return {};
  return std::string_view(text, strnlen(text, kMaxText));
}

// Writes at most 255 characters and the terminating zero into a buffer that may be nil.
void CopyToBuffer(char* buffer, std::string_view text) {
  if (!buffer) return;
  size_t length = std::min(text.size(), kMaxText);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

int16_t Fail(char* error, std::string_view reason) {
  CopyToBuffer(error, reason);
  return 0;
}

int16_t ValidateDate(const Session& session, std::string_view date, std::string_view format,
                     char* error) {
  if (date.empty()) return Fail(error, kDateEmpty);
  if (format.empty()) return Fail(error, kFormatEmpty);
  DateResult formatCheck = CheckDateFormat(format);
  if (!formatCheck.ok) return Fail(error, kInvalidFormatPrefix + formatCheck.reason);
  DateResult read = ReadAndCheckDate(date, format, session.twoDigitYearPivot);
  if (!read.ok) return Fail(error, read.reason);
  CopyToBuffer(error, "");
  return 1;
}

}  // namespace

extern "C" {

int16_t DB_VALIDDATEFORMAT(const char* format, char* error) {
  std::string_view text = Text(format);
  if (text.empty()) return Fail(error, kFormatEmpty);
  DateResult check = CheckDateFormat(text);
  if (!check.ok) return Fail(error, check.reason);
  CopyToBuffer(error, "");
  return 1;
}

int16_t DB_VALIDDATE(K8USER user, const char* date, const char* format, char* error) {
  const Session* session = CheckUserHandle(routine::DB_VALIDDATE, user);
  if (!session) return Fail(error, kInvalidUserHandle);
  return ValidateDate(*session, Text(date), Text(format), error);
}

int16_t DB_VALIDDEFAULTDATE(K8USER user, const char* date, char* error) {
  const Session* session = CheckUserHandle(routine::DB_VALIDDEFAULTDATE, user);
  if (!session) return Fail(error, kInvalidUserHandle);
  return ValidateDate(*session, Text(date), session->defaultDateFormat, error);
}

}  // extern "C"
