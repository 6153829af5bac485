// The main window's address list: choosing a type, filling in an order, showing and visiting an
// address.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "companion.h"
#include "main_window.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "program.h"
#include "resource_ids.h"
#include "settings.h"

namespace mailbox {
namespace {

using namespace platform;

// Text buffers for column values: wider than any Character column, so a catalog made with wider
// columns than ours cannot overrun them; texts are cut to the 99 characters the program keeps.
constexpr size_t kValueBuffer = 512;
constexpr size_t kMaxText = 99;

// Needs zero-terminated text. The limit counts bytes: 120 come out as the first 99, while shorter
// text is unchanged.
std::string Cut(const char* text) {
  std::string s(text);
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

std::string RestrictionFor(int typeCode) {
  char expression[64];
  std::snprintf(expression, sizeof expression, "LIST RESTRICT ( INTERNET_T = %i  )", typeCode);
  return expression;
}

// One sort button: the name of the temporary table, the column it is sorted by and the end from
// which it is read. Reading from last to first turns an ascending order into a descending one.
struct Order {
  int button;
  const char* derivedTable;
  const char* column;
  bool lastToFirst;
};
// The two alphabetical buttons share a table name and column and differ only in direction. That
// works because FillInOrder drops the table after each fill.
constexpr Order kOrders[] = {
    {kReverseAlphaButton, "Alpha", "DESCRIPTIO", true},
    {kAlphabeticalButton, "Alpha", "DESCRIPTIO", false},
    {kFavoritePlacesButton, "Faves", "FAVORITE", true},
    {kMostFrequentButton, "Numvisits", "NUM_VISITS", true},
    {kMostRecentButton, "Lastvisit", "LAST_VISIT", true},
};

// Walks the derived table into the address list; false when a call fails on the way.
bool WalkInto(HWND list, K8TABLE table, const Order& order) {
  Program& p = TheProgram();
  const Engine& db = *p.db;
  int16_t ok = order.lastToFirst ? db.DB_GETLASTROW_C(p.user, table, &p.found)
                                 : db.DB_GETFIRSTROW_C(p.user, table, &p.found);
  if (!ok) return false;
  // The first and next calls report through p.found whether there is a row. When there is none to
  // begin with, the loop is skipped and the walk still succeeds.
  while (p.found) {
    char description[kValueBuffer] = "";
    if (!db.DB_GETTEXT(p.user, table, "Descriptio", description)) return false;
    // The cut copy is a temporary that lives until SendMessage returns, long enough for the list
    // box to read it.
    LRESULT added = SendMessage(list, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(Cut(description).c_str()));
    // A full list box ends the walk after one message; the rows added before it stay in the list.
    if (added == LB_ERR || added == LB_ERRSPACE) {
      MessageBox(GetFocus(), "List Box Error!", "Application Error", MB_OK);
      return false;
    }
    ok = order.lastToFirst ? db.DB_GETPREVROW_C(p.user, table, &p.found)
                           : db.DB_GETNEXTROW_C(p.user, table, &p.found);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Carets delimit a text in a condition, so one inside the text would end it early. The prefix
// "ADDRESS = " and the text "abc" give "ADDRESS = ^abc^". On refusal *out is left untouched.
bool LiteralCondition(const std::string& prefix, const std::string& text, std::string* out) {
  if (text.find('^') != std::string::npos) {
    MessageBox(GetFocus(),
               "\"" + text + "\" contains the character ^, which WISP cannot look up.",
               "Cannot Look Up", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  *out = prefix + "^" + text + "^";
  return true;
}

// Remembers the type for later sorts by FillInOrder, then has the engine fill the list itself.
// Type 3 gives "LIST RESTRICT ( INTERNET_T = 3  ) PROJECT ( DESCRIPTIO )".
void ChooseType(HWND hwnd, int typeCode) {
  Program& p = TheProgram();
  p.currentType = typeCode;
  std::string expression = RestrictionFor(typeCode) + " PROJECT ( DESCRIPTIO )";
  p.db->DB_DATATOLISTBOX(p.catalogName.c_str(), p.catalogFile.c_str(), expression.c_str(),
                         GetDlgItem(hwnd, kAddressList), "10,40", 1);
  SetWindowText(hwnd, TypeOf(typeCode).statusText);
  SetDlgItemText(hwnd, kAddressField, "");
  // The new list is in none of the five orders, so the checked button is cleared. Stopping at the
  // first one relies on FillInOrder having unchecked the others.
  for (int button : {kFavoritePlacesButton, kMostFrequentButton, kMostRecentButton,
                     kAlphabeticalButton, kReverseAlphaButton}) {
    if (IsDlgButtonChecked(hwnd, button)) {
      CheckDlgButton(hwnd, button, BST_UNCHECKED);
      break;
    }
  }
}

// Copies the rows of the current type into a derived table, sorts it and walks it into the list.
// An id that is not in kOrders changes nothing.
void FillInOrder(HWND hwnd, int orderButton) {
  const Order* order = nullptr;
  for (const Order& o : kOrders) {
    if (o.button == orderButton) order = &o;
  }
  if (!order) return;
  Program& p = TheProgram();
  const Engine& db = *p.db;
  for (const Order& other : kOrders) {
    if (other.button != orderButton) companion::UncheckButton(GetDlgItem(hwnd, other.button));
  }
  std::string expression = RestrictionFor(p.currentType);
  HWND list = GetDlgItem(hwnd, kAddressList);
  // The list and address are emptied before the engine is asked for anything, so a failed fill
  // shows an empty list and not the former order.
  companion::ClearListBox(list);
  SetDlgItemText(hwnd, kAddressField, "");

  if (!db.DB_CREATEDERIVEDTABLE(p.user, p.catalogName.c_str(), order->derivedTable,
                                expression.c_str())) {
    return;
  }
  // The derived table is closed and dropped however the fill ends, so the next fill can make
  // it again.
  K8TABLE table = db.DB_OPENTABLE(p.user, order->derivedTable);
  if (table) {
    if (!db.DB_SETORDER(p.user, table, order->column)) {
      MessageBox(0, "Error sorting table", "System Error", MB_OK);
    } else {
      // A walk that stops early keeps what it has added, and the close and drop below run all the
      // same.
      WalkInto(list, table, *order);
    }
    db.DB_CLOSETABLE(p.user, table);
  }
  db.DB_DROPTABLE(p.user, order->derivedTable);
}

// The list holds only descriptions, so the address is looked up by the selected text. Where
// several rows share a description, the first match supplies it.
void ShowSelectedAddress(HWND hwnd) {
  Program& p = TheProgram();
  HWND list = GetDlgItem(hwnd, kAddressList);
  LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  // The string is sized without the terminator; LB_GETTEXT writes that onto the string's own
  // closing zero.
  std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, selected, 0)), '\0');
  SendMessage(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
  std::string condition;
  if (!LiteralCondition("List.descriptio = ", text, &condition)) return;
  p.db->DB_GETFIRSTROWWHERE_C(p.user, p.listTable, condition.c_str(), &p.found);
  char address[kValueBuffer] = "";
  if (p.found) p.db->DB_GETTEXT(p.user, p.listTable, "List.Address", address);
  // A lookup without a match empties the field, so it does not keep the address of an earlier
  // selection.
  SetDlgItemText(hwnd, kAddressField, p.found ? Cut(address) : "");
}

// Puts the shown address on the clipboard, then counts the visit in its row of the list table.
void VisitAddress(HWND hwnd) {
  Program& p = TheProgram();
  const Engine& db = *p.db;
  std::string address = GetDlgItemText(hwnd, kAddressField);
  if (address.size() > kMaxText) address.resize(kMaxText);
  if (address.empty()) return;  // nothing selected yet

  // Copying comes before the lookup, so an address that has no row is still copied. If the
  // clipboard cannot be opened, the visit is counted anyway.
  if (OpenClipboard(GetFocus())) {
    EmptyClipboard();
    SetClipboardText(address);
    CloseClipboard();
  }

  std::string condition;
  if (!LiteralCondition("ADDRESS = ", address, &condition)) return;
  db.DB_GETFIRSTROWWHERE_C(p.user, p.listTable, condition.c_str(), &p.found);
  if (!p.found) return;
  char visits[kValueBuffer] = "";
  db.DB_GETTEXT(p.user, p.listTable, "NUM_VISITS", visits);
  // A blank count reads as 0, so the first visit stores 1.
  long count = std::strtol(visits, nullptr, 10) + 1;
  // The mark is set once the new count reaches the limit and is not taken back here. With a limit
  // of 5, a stored 4 becomes 5 and earns the "Y".
  if (count >= CountValue(p.favoriteCount)) db.DB_PUTTEXT(p.user, p.listTable, "FAVORITE", "Y");
  std::string countText = std::to_string(count);
  db.DB_PUTTEXT(p.user, p.listTable, "NUM_VISITS", countText.c_str());
  db.DB_PUTDATE(p.user, p.listTable, "LAST_VISIT", p.today.c_str());
  // The changed fields are handed over together by this one update, after the last of them is set.
  db.DB_BUFFERUPDATE(p.user, p.listTable);
}

}  // namespace mailbox
