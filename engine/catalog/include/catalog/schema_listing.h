// The schema listing of a loaded catalog: into a text file (DB_WRITESCHEMATEXTFILE) or drawn on a
// printer device context the caller has started (DB_PRINTSCHEMATEXT). Both list every table in
// catalog order with its columns, primary key, foreign keys and user-defined indexes; the two
// forms word a few lines differently (ListingForm).
//
// Contract of the calls: on failure they have added their messages to the session's warnings
// text and return false; reporting them is the caller's.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/session.h"
#include "platform/window.h"

namespace k8::catalog {

enum class ListingForm { kTextFile, kPrinted };

// The heading of the text file: the catalog line, its underline, "Tables" and its underline.
std::vector<std::string> SchemaHeadingLines(const Catalog& catalog);
// One table's lines in the given form, ending with the blank lines that separate tables. Blank
// lines of the printed form hold one blank, those of the text file are empty.
std::vector<std::string> SchemaTableLines(const TableDefinition& table, ListingForm form);
// One column's line.
std::string SchemaColumnLine(const Column& column, ListingForm form);

// DB_WRITESCHEMATEXTFILE: the file is created or overwritten; lines end with CR LF. A file that
// cannot be written completely is removed.
bool WriteSchemaTextFile(Session& session, const TextArg& catalogName, const TextArg& fileName);

// DB_PRINTSCHEMATEXT: draws on the context in text units with its selected font, starting at
// line 5; ends and starts pages itself (asking QueryAbort between them) and leaves the last page
// and the document open for the caller. When the job is aborted between pages, drawing stops.
bool PrintSchemaText(Session& session, const TextArg& catalogName, platform::HDC printer);

}  // namespace k8::catalog
