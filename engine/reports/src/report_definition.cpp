/*
 * Changes a report's definition and its database binding on behalf of the caller, answering 1 for
 * success and 0 for failure. Sizes, breaks, groups and items go into the report's sections, while
 * the catalog and table functions share report.binding and call the database through report.db.
 * The page size has to be set before the section sizes, which are derived from it. AddItem,
 * CreateSnapshotTable and DropTable take a handle and look the report up themselves.
 */
#include "reports/report_definition.h"

#include <new>

namespace k8::reports {
namespace {

Section* CheckedSection(Report& report, const char* routine, int16_t code) {
  Section* section = report.SectionOf(code);
  if (!section) Warn(report, std::string(routine) + ": Invalid section code.");
  return section;
}

}  // namespace

int16_t SetPageSize(Report& report, int width, int height, int32_t option) {
  if (width <= 0 || height <= 0) {
    Warn(report, "RPT_SetPageSize: The page width and height must be greater than 0.");
    return 0;
  }
  // Sections sized earlier are not recalculated here, so their copiesAcross still reflects the old
  // page width.
  report.pageWidth = width;
  report.pageHeight = height;
  report.pageOption = option;
  return 1;
}

int16_t SetSectionSize(Report& report, int16_t code, int width, int height) {
  Section* section = CheckedSection(report, "RPT_SetSectionSize", code);
  if (!section) return 0;
  if (width < 0 || height < 0) {
    Warn(report, "RPT_SetSectionSize: The section width and height cannot be negative.");
    return 0;
  }
  section->width = width;
  section->height = height;
  // A width of 0 is one copy across.
  section->copiesAcross = width > 0 ? report.pageWidth / width : 1;
  section->copiesWidth = section->copiesAcross * width;
  return 1;
}

int16_t SetBreak(Report& report, const char* routine, int16_t code, bool before) {
  Section* section = CheckedSection(report, routine, code);
  if (!section) return 0;
  if (code == kPageHeader || code == kPageFooter) {
    Warn(report,
         std::string(routine) + ": Page breaks cannot be set for Page Headers or Page Footers");
    return 0;
  }
  (before ? section->breakBefore : section->breakAfter) = true;
  return 1;
}

int16_t SetDialogText(Report& report, const char* text) {
  report.dialogText = Clipped(text, kDialogTextLength);
  return 1;
}

int16_t CreateGroup(Report& report, const char* column, int16_t header) {
  if (report.groups.size() >= static_cast<size_t>(kMaxGroups)) {
    Warn(report, "RPT_CreateGroup: Maximum number of groups already created.");
    return 0;
  }
  Section group;
  // The code must equal the position the group is about to take, because SectionOf converts it
  // back into an index: the third group gets kFirstGroupCode + 2.
  group.code = static_cast<int16_t>(kFirstGroupCode + report.groups.size());
  group.header = header != 0;
  group.column = Clipped(column, kColumnNameLength);
  report.groups.push_back(std::move(group));
  return report.groups.back().code;
}

int16_t AddItem(HANDLE16 handle, ItemRequest request, int16_t* success) {
  // The success flag chains calls: it must be non-zero on entry, is cleared at once and is set
  // again only after the item is stored. After one failure, later calls sharing the flag return 0
  // without a warning.
  if (success) {
    if (*success == 0) return 0;
    *success = 0;
  }
  Report* report = ReportFromHandle(handle);
  // The handle is checked first because the other warnings go through the report's own warning
  // routine, which needs a valid report.
  if (!report) {
    ShowInvalidHandle(request.routine);
    return 0;
  }
  Section* section = CheckedSection(*report, request.routine, request.section);
  if (!section) return 0;
  if (request.requiredMissing) {
    Warn(*report, std::string(request.routine) + ": " + request.missingWarning);
    return 0;
  }
  if (request.sizeNegative) {
    Warn(*report, std::string(request.routine) + ": The width and height cannot be negative.");
    return 0;
  }
  try {
    // The section takes ownership of the item; the request was passed by value, so moving from it
    // is allowed.
    section->items.push_back(std::move(request.item));
  } catch (const std::bad_alloc&) {
    Warn(*report, std::string(request.routine) + ": Out of Memory.");
    return 0;
  }
  if (success) *success = 1;
  return 1;
}

int16_t OpenCatalog(Report& report, K8USER user, const char* catalogName, const char* tableName) {
  const DatabaseCalls& db = *report.db;
  Binding& binding = report.binding;
  // Clearing the table first means that a failed open leaves the report without a table, though
  // the new names are already stored.
  binding.table = 0;
  binding.catalogName = Clipped(catalogName, kBindingNameLength);
  binding.tableName = Clipped(tableName, kBindingNameLength);
  if (!db.DB_OPENCATALOG(user, catalogName)) return 0;
  const K8TABLE table = db.DB_OPENTABLE(user, tableName);
  if (table == 0) {
    // The catalog was opened just above, so it is closed again when its table cannot be opened.
    db.DB_CLOSECATALOG(user, catalogName);
    return 0;
  }
  binding.table = table;
  binding.definition = db.DB_K8TABLEHANDLE(tableName);
  binding.user = user;
  return 1;
}

int16_t CloseCatalog(Report& report) {
  Binding& binding = report.binding;
  int16_t result = 1;
  // A user of 0 means no catalog was opened through this binding, and the result stays 1. Only the
  // table is cleared afterwards: ExitDatabase and DropTable still need the user and the names.
  if (binding.user != 0) {
    result = report.db->DB_CLOSECATALOG(binding.user, binding.catalogName.c_str());
  }
  binding.table = 0;
  return result;
}

int16_t ExitDatabase(Report& report) { return report.db->DB_EXIT(report.binding.user); }

int16_t SetOrder(Report& report, const char* order) {
  return report.db->DB_SETORDER(report.binding.user, report.binding.table, order);
}

int16_t ImportSnapshot(Report& report, K8USER user, const char* catalogName,
                       const char* expression) {
  // The user comes from the caller here, but the target is the table already bound to the report.
  return report.db->DB_IMPORTFROM(user, report.binding.table, catalogName, expression);
}

int16_t CreateSnapshotTable(const DatabaseCalls& db, HANDLE16 handle, K8USER user,
                            const char* catalogName, const char* tableName, const char* expression,
                            uint16_t format) {
  // The table is created before the handle is looked up, so an invalid handle shows a message but
  // the caller still gets the database's result.
  const int16_t result =
      db.DB_CREATESNAPSHOTTABLE(user, catalogName, tableName, expression, format);
  Report* report = ReportFromHandle(handle);
  if (!report) {
    ShowInvalidHandle("RPT_CreateSnapshotTable");
    return result;
  }
  report->binding.catalogName = Clipped(catalogName, kBindingNameLength);
  report->binding.tableName = Clipped(tableName, kBindingNameLength);
  report->snapshot = true;
  return result;
}

int16_t DropTable(HANDLE16 handle) {
  Report* report = ReportFromHandle(handle);
  if (!report || report->binding.tableName.empty()) return 0;
  const DatabaseCalls& db = *report->db;
  const Binding& binding = report->binding;
  // A snapshot table also has an index of the same name, dropped first; its result is ignored and
  // only that of the table is returned.
  if (report->snapshot) {
    db.DB_DROPINDEX(binding.user, binding.catalogName.c_str(), binding.tableName.c_str(),
                    binding.tableName.c_str());
  }
  return db.DB_DROPTABLE(binding.user, binding.tableName.c_str());
}

}  // namespace k8::reports
