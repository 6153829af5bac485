/*
 * Creates, finds and destroys reports, and delivers their warnings. Each report is registered
 * under a 16-bit handle, which ReportFromHandle turns back into a pointer and the destructor
 * releases. A report's sections are addressed by code: the fixed ones come from a table, the
 * groups are numbered in order of creation.
 */
#include "reports/report.h"

#include "platform/handles.h"
#include "platform/msgbox.h"

namespace k8::reports {
namespace {

struct FixedSection {
  int16_t code;
  bool header;
};
// The rows must stay in code order, because Create copies row i into fixed[i] and SectionOf reads
// fixed[code - 1].
constexpr FixedSection kFixedSections[] = {
    {kReportHeader, true}, {kPageHeader, true},    {kDetail, false},
    {kPageFooter, false},  {kReportFooter, false},
};

void ShowBox(const std::string& text) {
  platform::MessageBox(0, text, kWarningCaption,
                       platform::MB_TASKMODAL | platform::MB_ICONSTOP | platform::MB_OK);
}

}  // namespace

std::unique_ptr<Report> Report::Create(K8ReportWarningProc warning, platform::HWND owner,
                                       const DatabaseCalls* db) {
  std::unique_ptr<Report> report(new Report());
  report->ownHandle = platform::RegisterHandle(platform::HandleKind::kReport, report.get());
  // On failure the unique_ptr deletes the report, and the destructor skips the release because the
  // handle is 0.
  if (report->ownHandle == 0) return nullptr;
  report->warning = warning;
  report->owner = owner;
  report->db = db;
  for (size_t i = 0; i < report->fixed.size(); ++i) {
    report->fixed[i].code = kFixedSections[i].code;
    report->fixed[i].header = kFixedSections[i].header;
  }
  // CreateGroup refuses more than kMaxGroups, so with this room reserved its push_back never
  // reallocates and Section pointers handed out earlier stay valid.
  report->groups.reserve(kMaxGroups);
  return report;
}

Report::~Report() {
  if (ownHandle != 0) platform::ReleaseHandle(ownHandle);
}

Section* Report::SectionOf(int16_t code) {
  if (code >= kReportHeader && code <= kReportFooter) return &fixed[code - 1];
  // Group codes are kFirstGroupCode plus the index, so with two groups kFirstGroupCode + 1 is the
  // last valid code and the next one gives nullptr.
  const int group = code - kFirstGroupCode;
  if (group >= 0 && group < static_cast<int>(groups.size())) return &groups[group];
  return nullptr;
}

std::vector<Section*> Report::AllSections() {
  std::vector<Section*> all;
  for (Section& section : fixed) all.push_back(&section);
  for (Section& section : groups) all.push_back(&section);
  return all;
}

Report* ReportFromHandle(HANDLE16 handle) {
  auto* report = platform::LookupAs<Report>(handle, platform::HandleKind::kReport);
  if (!report || report->signature[0] != kSignatureFirst ||
      report->signature[1] != kSignatureSecond) {
    return nullptr;
  }
  return report;
}

void DestroyReport(Report* report) { delete report; }

void Warn(K8ReportWarningProc warning, const std::string& text) {
  if (warning) {
    // The callback gets a pointer into text, so it must copy whatever it wants to keep.
    warning(text.c_str());
  } else {
    ShowBox(text);
  }
}

void Warn(const Report& report, const std::string& text) { Warn(report.warning, text); }

void ShowInvalidHandle(std::string_view routine) {
  ShowBox(std::string(routine) + ": Invalid report handle.");
}

}  // namespace k8::reports
