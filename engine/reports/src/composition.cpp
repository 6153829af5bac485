/*
 * Turns table rows into placed page items by walking the cursor one row ahead of the detail being
 * printed, so that a key change is known before the detail's group is closed. An iteration marks
 * sections as pending, and the body then places them in a fixed order. Cursor state, position and
 * page number live in the report, so the next call resumes where this one stopped.
 */
#include "composition.h"

#include "reports/value_formats.h"
#include "value_items.h"

namespace k8::reports {
namespace {

class Composer {
 public:
  explicit Composer(Report& report) : r_(report) {}

  bool Run() {
    if (r_.firstPage) {
      if (r_.HasTable()) PrepareValueItems(r_);
      r_.x = r_.y = 0;
      r_.firstPage = false;
    }
    if (!r_.HasTable()) return ComposeWithoutTable();
    const int startPage = r_.pageCounter;
    // An iteration is completed even when it starts a new page, so pageItems can already hold
    // sections of the page after the one being composed.
    while (!r_.ended) {
      if (!Iteration()) return false;
      if (r_.pageCounter != startPage || !r_.found) break;
    }
    MarkFinished();
    return true;
  }

 private:
  // Takes codes 1 to 5 only; a group code such as 0x4001 would index past the array.
  Section& Fixed(int16_t code) { return r_.fixed[code - 1]; }
  int AvailableHeight() { return r_.pageHeight - Fixed(kPageFooter).height; }
  bool Fits(const Section& section, int extra = 0) {
    return r_.y + section.height + extra <= AvailableHeight();
  }

  void MarkFinished() {
    // With the table ended, a last item on page 4 while lastProduced is 3 leaves the report
    // unfinished, so page 4 can still be produced.
    if (r_.pageItems.empty() || (r_.ended && r_.pageItems.back().page == r_.lastProduced)) {
      r_.finished = true;
    }
  }

  // A report without a table prints its sections once.
  bool ComposeWithoutTable() {
    if (!r_.ended) {
      for (Section* section : r_.AllSections()) {
        section->pending = section->code != kDetail && !(section->header && IsGroup(*section));
      }
      r_.ended = true;
      if (!ComposeBody(true)) return false;
    }
    MarkFinished();
    return true;
  }

  static bool IsGroup(const Section& section) { return section.code >= kFirstGroupCode; }

  // The result tells whether the call worked; having no row is a success that clears r_.found.
  bool Move(decltype(&::DB_GETFIRSTROW) call) {
    uint8_t found = 0;
    if (!call(r_.binding.user, r_.binding.table, &found)) return false;
    r_.found = found != 0;
    return true;
  }

  // For keys A, A, B the first iteration places the headers, the second the first detail, the
  // third the second detail with A's footer and B's header, and the fourth B's detail and the
  // closing footers.
  bool Iteration() {
    const DatabaseCalls& db = *r_.db;
    for (Section* section : r_.AllSections()) section->pending = false;
    const bool first = r_.firstRow;
    if (!first) {
      // These values must be taken before the cursor moves on, while it still stands on the row
      // about to be printed.
      LoadValues(r_, Fixed(kDetail), false);
      LoadValues(r_, Fixed(kReportFooter), false);
      if (!Accumulate(r_, Fixed(kDetail)) || !Accumulate(r_, Fixed(kReportFooter))) {
        return false;
      }
    } else {
      Fixed(kReportHeader).pending = true;
      Fixed(kPageHeader).pending = true;
    }
    if (r_.found || first) {
      // Set before the move, while r_.found still speaks of the previous row.
      if (r_.found && !first) Fixed(kDetail).pending = true;
      if (!Move(first ? db.DB_GETFIRSTROW : db.DB_GETNEXTROW)) return false;
      if (r_.found) {
        LoadValues(r_, Fixed(kReportHeader), true);
        LoadValues(r_, Fixed(kPageHeader), true);
        for (Section& group : r_.groups) {
          if (!group.header) continue;
          LoadValues(r_, group, true);
          if (first) group.pending = true;
        }
        if (!DetectBreaks()) return false;
        if (!first) {
          uint8_t back = 0;
          // Steps back because ComposeBody loads detail and footer values from the cursor's row.
          // The answer goes to a local, leaving r_.found to describe the row ahead.
          if (!db.DB_GETPREVROW(r_.binding.user, r_.binding.table, &back)) return false;
        }
      } else {
        uint8_t last = 0;
        if (!db.DB_GETLASTROW(r_.binding.user, r_.binding.table, &last)) return false;
      }
    }
    if (!r_.found && !r_.ended) {
      for (Section& group : r_.groups) {
        if (!group.header) group.pending = true;
      }
      Fixed(kPageFooter).pending = true;
      Fixed(kReportFooter).pending = true;
      r_.ended = true;
    }
    if (!ComposeBody(first)) return false;
    // Back on the row just read (one was read before it, or this would be the first iteration).
    if (r_.found && !first) {
      uint8_t again = 0;
      if (!db.DB_GETNEXTROW(r_.binding.user, r_.binding.table, &again)) return false;
    }
    r_.firstRow = false;
    return true;
  }

  // A header group and a footer group on one column see the same change, so both are composed
  // in the same iteration.
  bool DetectBreaks() {
    for (Section& group : r_.groups) {
      std::string text;
      if (!ReadColumnText(r_, group.column, &text)) return false;
      // On the first row lastValue is empty, so nothing counts as a change. "Smith" followed by
      // "SMITH" is no break either.
      if (group.lastValue && !SameName(*group.lastValue, text)) group.pending = true;
      group.lastValue = std::move(text);
    }
    return true;
  }

  void Place(Section& section) {
    for (const auto& item : section.items) {
      // The text is evaluated now, since later rows overwrite the item's values.
      r_.pageItems.push_back(
          PageItem{item.get(), EvaluateText(r_, section, *item), r_.x, r_.y, r_.pageCounter});
    }
    if (section.copiesAcross > 1) {
      r_.x += section.width;
      // With width 60 and copiesWidth 180, x goes to 60, then 120, and at 180 returns to 0 and
      // lets y advance.
      if (r_.x < section.copiesWidth) return;
      r_.x = 0;
    }
    r_.y += section.height;
  }

  void NewPage() {
    r_.x = r_.y = 0;
    ++r_.pageCounter;
  }

  void PlacePageFooter() {
    r_.y = AvailableHeight();
    Place(Fixed(kPageFooter));
    AnnounceCode(r_, kPageFooter);
  }

  void PlacePageHeader() {
    Place(Fixed(kPageHeader));
    AnnounceCode(r_, kPageHeader);
  }

  void PageBreak() {
    PlacePageFooter();
    NewPage();
    PlacePageHeader();
  }

  void PlaceGroups(bool headers) {
    const int detailHeight = Fixed(kDetail).height;
    for (Section& group : r_.groups) {
      if (!group.pending || group.header != headers) continue;
      if (group.breakBefore) PageBreak();
      if (!Fits(group, headers ? detailHeight : 0)) PageBreak();
      Place(group);
      AnnounceCode(r_, group.code);
      if (group.breakAfter) PageBreak();
    }
  }

  bool ComposeBody(bool first) {
    Section& reportHeader = Fixed(kReportHeader);
    if (reportHeader.pending) {
      if (reportHeader.breakBefore) NewPage();
      Place(reportHeader);
      if (reportHeader.breakAfter) NewPage();
    }
    Section& pageHeader = Fixed(kPageHeader);
    if (pageHeader.pending) {
      if (!Fits(pageHeader)) NewPage();
      PlacePageHeader();
    }
    Section& detail = Fixed(kDetail);
    if (detail.pending) {
      if (detail.breakBefore) PageBreak();
      if (!Fits(detail)) PageBreak();
      // Loaded only after a possible page break, so the footer of the page just closed does not
      // take in this row.
      if (!first) {
        for (Section* section : {&pageHeader, &Fixed(kPageFooter)}) {
          LoadValues(r_, *section, false);
          if (!Accumulate(r_, *section)) return false;
        }
        for (Section& group : r_.groups) {
          LoadValues(r_, group, false);
          if (!Accumulate(r_, group)) return false;
        }
      }
      Place(detail);
      if (detail.breakAfter) PageBreak();
    }
    // Footers go first: they close the old group before headers open the next.
    PlaceGroups(false);
    PlaceGroups(true);
    Section& reportFooter = Fixed(kReportFooter);
    if (reportFooter.pending) {
      if (reportFooter.breakBefore) NewPage();
      if (!Fits(reportFooter)) {
        PlacePageFooter();
        NewPage();
      }
      Place(reportFooter);
      if (reportFooter.breakAfter) NewPage();
    }
    if (Fixed(kPageFooter).pending) PlacePageFooter();
    return true;
  }

  Report& r_;
};

}  // namespace

bool ComposePage(Report& report) { return Composer(report).Run(); }

}  // namespace k8::reports
