// The report record: page size, the five fixed sections and up to 20 groups with their items,
// the binding to a table, and the state of printing. A report is reached through a 16-bit
// handle (HandleKind::kReport) that carries the marks 0xE144 and 0x2A49.
//
// Rules every section keeps:
//   1. items are kept, and placed, in the order they were added;
//   2. a section of height 0 takes no room;
//   3. the kind (header or footer) decides which row's values its column items show: the row
//      just read (header) or the row of the last detail (footer).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "K8DBN200.h"
#include "platform/window.h"
#include "reports/database_calls.h"
#include "reports/report_items.h"

namespace k8::reports {

using platform::HANDLE16;

// Section codes.
constexpr int16_t kReportHeader = 1;
constexpr int16_t kPageHeader = 2;
constexpr int16_t kDetail = 3;
constexpr int16_t kPageFooter = 4;
constexpr int16_t kReportFooter = 5;
constexpr int16_t kFirstGroupCode = 0x4001;
constexpr int kMaxGroups = 20;

constexpr uint16_t kSignatureFirst = 0xE144;
constexpr uint16_t kSignatureSecond = 0x2A49;
constexpr uint16_t kLastPrintablePage = 0xFFFE;
constexpr size_t kDialogTextLength = 31;
constexpr size_t kBindingNameLength = 50;
constexpr const char* kInitialDialogText = "Tessel - Printing Report";
constexpr const char* kWarningCaption = "Report Warning";

struct Section {
  int16_t code = 0;
  bool header = false;
  int width = 0;
  int height = 0;
  int copiesAcross = 0;
  int copiesWidth = 0;
  bool breakBefore = false;
  bool breakAfter = false;
  bool pending = false;
  std::vector<std::unique_ptr<Item>> items;
  // Groups only.
  std::string column;                    // at most 40 characters
  std::optional<std::string> lastValue;  // the key's text in the last row read
};

struct Binding {
  K8USER user = 0;
  K8TABLE table = 0;
  K8TDEF definition = 0;
  std::string catalogName;
  std::string tableName;
};

// One item placed on one page, with its text evaluated when it was placed.
struct PageItem {
  const Item* item = nullptr;
  std::string text;
  int x = 0;
  int y = 0;
  int page = 0;
};

struct Report {
  // A new report registered under its own handle; nullptr when no handle is left.
  static std::unique_ptr<Report> Create(K8ReportWarningProc warning, platform::HWND owner,
                                        const DatabaseCalls* db);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // The section of a code, or nullptr.
  Section* SectionOf(int16_t code);
  // The fixed sections and the groups, in that order.
  std::vector<Section*> AllSections();
  bool HasTable() const { return binding.table != 0; }

  uint16_t signature[2] = {kSignatureFirst, kSignatureSecond};
  HANDLE16 ownHandle = 0;
  const DatabaseCalls* db = nullptr;
  uint16_t firstPrintedPage = 1;
  uint16_t lastPrintedPage = kLastPrintablePage;
  int pageWidth = 0;
  int pageHeight = 0;
  int32_t pageOption = 0;
  K8ReportWarningProc warning = nullptr;
  Binding binding;
  bool snapshot = false;
  std::string dialogText = kInitialDialogText;
  int firstPageNumber = 1;
  platform::HWND owner = 0;

  std::array<Section, 5> fixed;  // by code - 1
  std::vector<Section> groups;   // creation order

  // Composition state.
  int x = 0;
  int y = 0;
  int pageCounter = 1;    // the page sections are being placed on
  int lastProduced = 0;   // the last page RPT_NEXTPAGE produced
  bool firstPage = true;  // value items not yet prepared
  bool firstRow = true;   // the first iteration of the row walk
  bool found = false;     // a current row exists
  bool ended = false;     // the table has been walked to its end
  bool finished = false;
  bool aborted = false;
  bool printing = false;  // inside RPT_PRINTREPORT: the report cannot be destroyed
  std::vector<PageItem> pageItems;

 private:
  Report() = default;
};

// The live report of a handle whose marks are intact, or nullptr.
Report* ReportFromHandle(HANDLE16 handle);
// Frees the report and its handle.
void DestroyReport(Report* report);

// A warning: to the report's warning routine, else a task-modal box "Report Warning".
void Warn(const Report& report, const std::string& text);
// The same without a report (RPT_INIT).
void Warn(K8ReportWarningProc warning, const std::string& text);
// The box for a handle that is not a report: "<routine>: Invalid report handle.".
void ShowInvalidHandle(std::string_view routine);

}  // namespace k8::reports
