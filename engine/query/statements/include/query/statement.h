// The statements of DB_DO, one per call:
//   UPDATE table [RESTRICT ( condition )] SET ( values )
//   DELETE table [RESTRICT ( condition )]
//   INSERT INTO table FROM ASCII FILE filename BY COLUMNS
//   INSERT INTO table FROM ASCII FILE filename DELIMITED BY character
//   BEGIN WORK, COMMIT WORK, ROLLBACK WORK
// Keywords compare without regard to case; text after a complete statement is not read. A
// statement works on the session's open instance of its table when there is one (and leaves it
// open where the operation left it), else it opens the table for itself and closes it again.
// Updates and deletions begin no transaction of their own.
//
// Contract: false means failure with the statement's or the operation's messages added; the
// "Error in "DB_Do"." summary and the report are the export's.
#pragma once
#include <string_view>

#include "frame/session.h"

namespace k8::query {

bool RunStatement(Session& session, std::string_view text);

}  // namespace k8::query
