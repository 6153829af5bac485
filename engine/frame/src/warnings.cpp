/*
 * Collects error messages as one text per session and shows it through the session's warning
 * procedure or a message box. AddMessage starts a new message, AppendToMessage extends the last
 * one, and Report shows the text if error handling is enabled; otherwise it builds up until
 * ShowWarnings or ClearWarnings empties it. The overloads taking a handle do nothing when it has
 * no session. InternalFailure and the write and read checks just add text, so calling Report is
 * left to their callers.
 */
#include "frame/warnings.h"

#include <string>

#include "frame/session.h"
#include "platform/msgbox.h"

namespace k8 {
namespace {

constexpr size_t kGrowthStep = 300;
constexpr size_t kNewMessageMargin = 150;
constexpr size_t kAppendMargin = 50;
constexpr const char* kMessageSeparator =
    "\r\n-----------------------------------------------\r\n";
constexpr const char* kNothingCollected = "Call to DB_Warning but no errors have occurred.";

// Makes room for `extra` characters: the block grows by 300 bytes when the text would come
// within `margin` of its size. A real block never fails to grow here; the rule is kept so the
// text grows as it always has.
void Reserve(Session& session, size_t extra, size_t margin) {
  // With 400 characters held, 60 extra and a margin of 150 the sum is 610, so a capacity of 600
  // grows once, to 900.
  while (extra + session.warnings.size() + margin >= session.warningsCapacity) {
    session.warningsCapacity += kGrowthStep;
  }
}

}  // namespace

void AddMessage(Session& session, std::string_view text) {
  if (!session.hasWarningsBlock) return;
  Reserve(session, text.size() + std::char_traits<char>::length(kMessageSeparator),
          kNewMessageMargin);
  // The separator stands between messages, never before the first, though its length is reserved
  // in either case.
  if (session.warningCount > 0) session.warnings += kMessageSeparator;
  session.warnings += text;
  session.warningCount++;
}

void AppendToMessage(Session& session, std::string_view text) {
  if (!session.hasWarningsBlock) return;
  Reserve(session, text.size(), kAppendMargin);
  session.warnings += text;
}

void AddMessage(HANDLE16 user, std::string_view text) {
  if (Session* session = FindSession(user)) AddMessage(*session, text);
}

void AppendToMessage(HANDLE16 user, std::string_view text) {
  if (Session* session = FindSession(user)) AppendToMessage(*session, text);
}

void AddErrorIn(Session& session, std::string_view routine) {
  std::string text = "Error in \"";
  text += routine;
  text += "\".";
  AddMessage(session, text);
}

void ClearWarnings(Session& session) {
  session.warningCount = 0;
  session.warnings.clear();
}

void ShowWarnings(Session& session) {
  if (!session.hasWarningsBlock) return;
  if (session.warnings.empty()) session.warnings = kNothingCollected;
  // The text is cleared before the caller sees it, so a warning procedure that calls back
  // into the engine starts from an empty text; the procedure gets its own copy.
  std::string text = session.warnings;
  ClearWarnings(session);
  if (session.warningProc) {
    session.warningProc(text.c_str());
  } else {
    platform::MessageBox(0, text, kRdbmsCaption, platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  }
}

void Report(Session& session) {
  if (session.errorHandlingEnabled) ShowWarnings(session);
}

void Report(HANDLE16 user) {
  if (Session* session = FindSession(user)) Report(*session);
}

void InternalFailure(Session& session, int number) {
  AddMessage(session, "FATAL ERROR " + std::to_string(number) +
                          " - please contact Tessel Technical Support.");
}

// Takes no session, so this box appears whatever a session's error handling setting says.
void ShowDatabaseError(int number) {
  std::string text = "A fatal database error " + std::to_string(number) + " has occurred. ";
  if (number == 235) {
    text += "This may indicate that the structure of the database does not match the DBF files. ";
  } else if (number == 238) {
    text += "This may indicate a problem with the database index files. ";
  }
  text += "\r\n\r\nPlease contact Tessel Technical Support for assistance.";
  platform::MessageBox(0, text, "Database Error", platform::MB_TASKMODAL | platform::MB_ICONSTOP);
}

// The error code is looked at before the counts: code 5 gives "Error 5 writing to file." even if
// every byte was written. With code 0, 512 bytes requested and 100 done give the disk-full
// message.
bool CheckWriteResult(Session& session, uint16_t dosError, uint32_t requested, uint32_t done) {
  if (dosError != 0) {
    AddMessage(session, "Error " + std::to_string(dosError));
    AppendToMessage(session, " writing to file.");
    return false;
  }
  if (done < requested) {
    AddMessage(session, "Error writing to file - disk error or disk full.");
    return false;
  }
  return true;
}

// A short read counts as a failure even at the end of the file, so callers must request no more
// than they know is there.
bool CheckReadResult(Session& session, uint16_t dosError, uint32_t requested, uint32_t done) {
  if (dosError != 0) {
    AddMessage(session, "Error " + std::to_string(dosError));
    AppendToMessage(session, " reading file.");
    return false;
  }
  if (done < requested) {
    AddMessage(session, "Error reading file - end of file or disk error.");
    return false;
  }
  return true;
}

}  // namespace k8
