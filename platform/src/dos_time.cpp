// DOS packed dates and times, in local time as DOS keeps them.
//   date: bits 15-9 year - 1980, bits 8-5 month (1-12), bits 4-0 day (1-31)
//   time: bits 15-11 hour, bits 10-5 minute, bits 4-0 second / 2
#include "dos_internal.h"

namespace platform::dosfs {
namespace {
constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;
}  // namespace

void PackDosDateTime(time_t when, uint16_t* dosDate, uint16_t* dosTime) {
  struct tm local {};
  if (!localtime_r(&when, &local) || local.tm_year + 1900 < kFirstYear) {
    *dosDate = (1 << 5) | 1;  // 1 January 1980
    *dosTime = 0;
    return;
  }
  int year = local.tm_year + 1900;
  if (year > kLastYear) {
    *dosDate = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    *dosTime = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  *dosDate = static_cast<uint16_t>(((year - kFirstYear) << 9) | ((local.tm_mon + 1) << 5) |
                                   local.tm_mday);
  *dosTime = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                   (local.tm_sec / 2));
}

time_t UnpackDosDateTime(uint16_t dosDate, uint16_t dosTime) {
  struct tm local {};
  local.tm_year = kFirstYear + (dosDate >> 9) - 1900;
  local.tm_mon = ((dosDate >> 5) & 0x0F) - 1;
  local.tm_mday = dosDate & 0x1F;
  local.tm_hour = dosTime >> 11;
  local.tm_min = (dosTime >> 5) & 0x3F;
  local.tm_sec = (dosTime & 0x1F) * 2;
  local.tm_isdst = -1;  // let the host decide whether summer time applied
  return mktime(&local);
}

}  // namespace platform::dosfs
