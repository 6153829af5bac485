// Exports whose subsystems are not in this build yet. Each runs its handle checks and fails
// with a plain message; the file shrinks as the subsystems arrive.
#include "export_frame.h"
#include "platform/handles.h"
#include "platform/msgbox.h"

using namespace k8;

namespace {

// Report exports check their report handle first; a bad one gets the "Report Warning" box.
int16_t ReportNotAvailable(const char* routine, K8REPORT report) {
  const char* problem = platform::KindOfHandle(report) == platform::HandleKind::kReport
                            ? ": Not available in this version."
                            : ": Invalid report handle.";
  platform::MessageBox(0, std::string(routine) + problem, "Report Warning",
                       platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  return 0;
}

}  // namespace

#define K8_PENDING_USER(NAME, ...) \
  int16_t NAME(K8USER user, __VA_ARGS__) { return NotAvailable(routine::NAME, user); }
#define K8_PENDING_TABLE(NAME, ...)                                   \
  int16_t NAME(K8USER user, K8TABLE table, __VA_ARGS__) {             \
    return NotAvailableForTable(routine::NAME, user, table);          \
  }
#define K8_PENDING_REPORT(NAME, ...) \
  int16_t NAME(K8REPORT report, __VA_ARGS__) { return ReportNotAvailable(routine::NAME, report); }

extern "C" {

/* Schema listing */
int16_t DB_WRITESCHEMATEXTFILE(K8USER user, const char*, const char*) {
  return NotAvailable(routine::DB_WRITESCHEMATEXTFILE, user);
}
K8_PENDING_USER(DB_PRINTSCHEMATEXT, const char*, uint16_t)

/* Command statements */
K8_PENDING_USER(DB_DO, const char*)

/* Import, export and snapshots */
K8_PENDING_TABLE(DB_IMPORTASCII, const char*)
K8_PENDING_TABLE(DB_IMPORTASCIIDELIMITED, int16_t, const char*)
K8_PENDING_TABLE(DB_EXPORTASCII, const char*)
K8_PENDING_TABLE(DB_EXPORTASCIIDELIMITED, int16_t, const char*)
K8_PENDING_USER(DB_CREATESNAPSHOTTABLE, const char*, const char*, const char*, uint16_t)
K8_PENDING_TABLE(DB_IMPORTFROM, const char*, const char*)
K8_PENDING_TABLE(DB_IMPORTROW, K8TABLE)
K8_PENDING_USER(DB_ERASESNAPSHOTTABLE, const char*)

/* Multi-user control: a single-user build refuses to start a network session. */
K8USER DBNET_INIT(const char*, const char*, int16_t) {
  platform::MessageBox(0, "\"DBNet_Init\" is not available in this version.", kRdbmsCaption,
                       platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  return 0;
}
K8_PENDING_TABLE(DBNET_LOCKTABLE, int16_t)
K8_PENDING_USER(DBNET_DELETEUSER, const char*)
int16_t DBNET_USERCANCELLED(K8USER user) {
  return NotAvailable(routine::DBNET_USERCANCELLED, user);
}
K8_PENDING_TABLE(DBNET_READROWLOCKED, int16_t)
K8_PENDING_USER(DBNET_GETUSERNAME, char*)
K8_PENDING_USER(DBNET_READUSERS, char*, int16_t, int16_t*)
K8_PENDING_USER(DBNET_READLOCKS, char*, int16_t, int16_t*)
K8_PENDING_USER(DBNET_READTABLES, char*, int16_t, int16_t*)
int16_t DBNET_STARTTIMING(K8USER user) { return NotAvailable(routine::DBNET_STARTTIMING, user); }
int16_t DBNET_STOPTIMING(K8USER user) { return NotAvailable(routine::DBNET_STOPTIMING, user); }
int32_t DBNET_GETTIME(K8USER user) { return NotAvailable(routine::DBNET_GETTIME, user); }

/* Reports */
K8REPORT RPT_INIT(K8ReportWarningProc warning, K8HWND) {
  const char* text = "RPT_Init: Not available in this version.";
  if (warning) {
    warning(text);
  } else {
    platform::MessageBox(0, text, "Report Warning", platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  }
  return 0;
}
int16_t RPT_DESTROY(K8REPORT report) { return ReportNotAvailable(routine::RPT_DESTROY, report); }
K8_PENDING_REPORT(RPT_CREATEGROUP, const char*, int16_t)
K8_PENDING_REPORT(RPT_SETPAGESIZE, int16_t, int16_t, int32_t)
K8_PENDING_REPORT(RPT_SETSECTIONSIZE, int16_t, int16_t, int16_t)
K8_PENDING_REPORT(RPT_SETBREAKBEFORE, int16_t)
K8_PENDING_REPORT(RPT_SETBREAKAFTER, int16_t)
K8_PENDING_REPORT(RPT_SETDLGTEXT, const char*)
K8_PENDING_REPORT(RPT_ADDLINE, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                  int32_t, int16_t*)
K8_PENDING_REPORT(RPT_ADDRECT, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                  int32_t, int16_t*)
K8_PENDING_REPORT(RPT_ADDCIRCLE, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                  int32_t, int16_t*)
K8_PENDING_REPORT(RPT_ADDBITMAP, int16_t, int16_t, int16_t, int16_t, int16_t, const char*,
                  int32_t, int16_t*)
K8_PENDING_REPORT(RPT_ADDTEXT, int16_t, const char*, int16_t, int16_t, int16_t, int16_t,
                  uint16_t, int32_t, const K8LogFont*, int16_t*)
K8_PENDING_REPORT(RPT_ADDDBCOL, int16_t, const char*, const char*, int16_t, int16_t, int16_t,
                  int16_t, uint16_t, int32_t, const K8LogFont*, int16_t*)
K8_PENDING_REPORT(RPT_ADDPAGENUM, int16_t, const char*, int16_t, int16_t, int16_t, int16_t,
                  uint16_t, int32_t, const K8LogFont*, int16_t*)
K8_PENDING_REPORT(RPT_ADDDATE, int16_t, const char*, int16_t, int16_t, int16_t, int16_t,
                  uint16_t, int32_t, const K8LogFont*, int16_t*)
K8_PENDING_REPORT(RPT_ADDTIME, int16_t, const char*, int16_t, int16_t, int16_t, int16_t,
                  uint16_t, int32_t, const K8LogFont*, int16_t*)
#define K8_PENDING_AGGREGATE(NAME)                                                        \
  int16_t NAME(K8REPORT report, int16_t, const char*, const char*, int16_t, int16_t,      \
               int16_t, int16_t, uint16_t, int32_t, const K8LogFont*, int16_t, int16_t*) { \
    return ReportNotAvailable(routine::NAME, report);                                    \
  }
K8_PENDING_AGGREGATE(RPT_ADDSUM)
K8_PENDING_AGGREGATE(RPT_ADDCOUNT)
K8_PENDING_AGGREGATE(RPT_ADDAVG)
K8_PENDING_AGGREGATE(RPT_ADDMIN)
K8_PENDING_AGGREGATE(RPT_ADDMAX)
K8_PENDING_REPORT(RPT_ADDUSERFUNC, int16_t, K8ReportTextProc, int16_t, int16_t, int16_t, int16_t,
                  uint16_t, int32_t, const K8LogFont*, int16_t*)
K8_PENDING_REPORT(RPT_PRINTREPORT, int16_t)
int16_t RPT_NEXTPAGE(K8REPORT report) { return ReportNotAvailable(routine::RPT_NEXTPAGE, report); }
K8_PENDING_REPORT(RPT_OPENCATALOG, K8USER, const char*, const char*)
int16_t RPT_CLOSECATALOG(K8REPORT report) {
  return ReportNotAvailable(routine::RPT_CLOSECATALOG, report);
}
int16_t RPT_EXITDATABASE(K8REPORT report) {
  return ReportNotAvailable(routine::RPT_EXITDATABASE, report);
}
K8_PENDING_REPORT(RPT_SETORDER, const char*)
K8_PENDING_REPORT(RPT_IMPORTSNAPSHOT, K8USER, const char*, const char*)
K8_PENDING_REPORT(RPT_CREATESNAPSHOTTABLE, K8USER, const char*, const char*, const char*,
                  uint16_t)
int16_t RPT_DROPTABLE(K8REPORT) { return 0; }

}  // extern "C"
