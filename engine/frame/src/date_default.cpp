// Reading a date in the session's default format, with the session's message on failure.
#include <string>

#include "frame/dates.h"
#include "frame/warnings.h"

namespace k8 {

DateResult ReadDefaultDate(Session& session, std::string_view text) {
  DateResult read = ReadAndCheckDate(text, session.defaultDateFormat, session.twoDigitYearPivot);
  if (!read.ok) {
    AddMessage(session, "Error formatting the date \"" + std::string(text) +
                            "\" - must be a valid date in the format \"" +
                            session.defaultDateFormat + "\". " + read.reason);
  }
  return read;
}

}  // namespace k8
