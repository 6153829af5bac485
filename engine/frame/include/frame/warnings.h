// The one error-reporting path: messages collected in the session's warnings text, shown at once
// when error handling is enabled (to the warning procedure, else a box captioned "RDBMS"), or
// kept until DB_WARNING / DB_CLEARWARNINGS.
#pragma once
#include <string>
#include <string_view>

#include "frame/session.h"

namespace k8 {

constexpr const char* kRdbmsCaption = "RDBMS";
constexpr size_t kInitialWarningsSize = 1000;

// Starts a new message (separated from the previous one by a line of 47 hyphens).
void AddMessage(Session& session, std::string_view text);
void AddMessage(HANDLE16 user, std::string_view text);
// Continues the current message.
void AppendToMessage(Session& session, std::string_view text);
void AppendToMessage(HANDLE16 user, std::string_view text);
// Adds "Error in "<routine>"." as a new message.
void AddErrorIn(Session& session, std::string_view routine);
// Shows the collected warnings now (DB_WARNING), then clears them.
void ShowWarnings(Session& session);
void ClearWarnings(Session& session);
// Shows the warnings when error handling is enabled; otherwise keeps them.
void Report(Session& session);
void Report(HANDLE16 user);
// Adds "FATAL ERROR <n> - please contact Tessel Technical Support.".
void InternalFailure(Session& session, int number);
// Shows the "Database Error" box at once (damage found in the table files).
void ShowDatabaseError(int number);

// File block helpers: the standard messages for a failed or short transfer.
// `dosError` is the file system's code (0 when the transfer was merely short).
bool CheckWriteResult(Session& session, uint16_t dosError, uint32_t requested, uint32_t done);
bool CheckReadResult(Session& session, uint16_t dosError, uint32_t requested, uint32_t done);

}  // namespace k8
