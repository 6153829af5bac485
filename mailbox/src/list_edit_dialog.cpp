// DLGPROC_LISTEDIT ("Edit Address File") and DLGPROC_ADDNEWTYPES ("Add Your Own
// Descriptions"): adding, updating and deleting addresses and adding user types, through the
// engine's edit control binding.
#include <string>

#include "companion.h"
#include "dialogs.h"
#include "main_window.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;

namespace mailbox {
namespace {

// Lets the user edit the address table through fields that the engine binds to columns, so an add
// or update means filling those fields and calling the engine. FindRow moves a table's current
// row, and the read, update or delete after it works on that row. After a change the code brings
// the list boxes of this dialog and of the main window into line itself. DLGPROC_ADDNEWTYPES uses
// the types table and the window of DLGPROC_LISTEDIT, so that dialog must be open.
constexpr int kMaxText = 99;
// Room for one column's text from DB_GETTEXT, which is told no size; the longest columns of the
// schema hold 99 characters.
constexpr size_t kValueBuffer = 512;

// The code is kept as text because it goes unchanged into the type code field, which is attached
// to internet_t.
struct TypeRadio {
  int id;
  const char* code;
};
constexpr TypeRadio kTypeRadios[] = {
    {kLeWebRadio, "1"}, {kLeMailRadio, "3"}, {kLeGopherRadio, "2"},
    {kLeFtpRadio, "5"}, {kLeNewsRadio, "4"},
};

// The description chosen last in the dialog's address list; Update and Delete act on its row.
std::string g_chosenDescription;

// The index must be that of an existing entry. With LB_ERR, which is -1, the cast would ask for a
// huge string, so callers test the selection first.
std::string ItemText(HWND list, LRESULT index) {
  std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, index, 0)), '\0');
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

// Keeps what stands before the first tab: "News\t4" gives "News", and a text without a tab comes
// back whole.
std::string CutAtTab(std::string text) {
  size_t tab = text.find('\t');
  if (tab != std::string::npos) text.resize(tab);
  return text;
}

// EM_LIMITTEXT holds back typing but not texts set by the program, so the length is cut here as
// well: with a limit of 99, a text of 120 characters comes back as its first 99.
std::string FieldText(HWND dialog, int id, int most) {
  std::string text = GetDlgItemText(dialog, id);
  if (static_cast<int>(text.size()) > most) text.resize(most);
  return text;
}

// The -1 starts the search at the top, and an entry must match in full, so "News" does not remove
// "News groups". A text that is not listed changes nothing, as when the main window does not show
// the address.
void RemoveEntry(HWND list, const std::string& text) {
  LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(text.c_str()));
  if (index != LB_ERR) SendMessage(list, LB_DELETESTRING, index, 0);
}

void SetActionButtons(HWND dialog, bool add, bool update, bool remove) {
  EnableWindow(GetDlgItem(dialog, kLeAdd), add);
  EnableWindow(GetDlgItem(dialog, kLeUpdate), update);
  EnableWindow(GetDlgItem(dialog, kLeDelete), remove);
}

void Tell(HWND owner, const std::string& text, const char* caption) {
  MessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Finds the first row of the table whose column equals the text; false when there is none or
// the text cannot be looked up.
bool FindRow(K8TABLE table, const std::string& prefix, const std::string& text) {
  // A hit makes the row current, which is why callers read or change it right afterwards. A second
  // search on the same table gives up the first one's row.
  Program& p = TheProgram();
  std::string condition;
  if (!LiteralCondition(prefix, text, &condition)) return false;
  p.db->DB_GETFIRSTROWWHERE_C(p.user, table, condition.c_str(), &p.found);
  return p.found != 0;
}

// The texts the engine's values text cannot carry: a "^" would end its value early.
bool FieldsCanBeStored(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) {
    if (GetDlgItemText(dialog, id).find('^') != std::string::npos) {
      Tell(dialog,
           "Addresses and descriptions cannot contain the character ^.  Please remove it; "
           "nothing has been stored.",
           "List Entry Error");
      SetFocus(GetDlgItem(dialog, id));
      return false;
    }
  }
  return true;
}

// The dialog finds rows by description, not by LIST_ID, so two rows with the same text could not
// be told apart. The search moves the list table's current row.
bool DescriptionIsFree(HWND dialog, const std::string& description) {
  if (!FindRow(TheProgram().listTable, "List.Descriptio =", description)) return true;
  Tell(dialog,
       "An address with the description \"" + description +
           "\" already exists.  Please choose another description, so that each address can "
           "be found by its own; nothing has been stored.",
       "List Entry Error");
  SetFocus(GetDlgItem(dialog, kLeDescriptionField));
  return false;
}

// The list table must already be open; the main window's OnCreate does that. The itype and types
// tables are opened here and closed in OnDestroyListEdit.
void OnInitListEdit(HWND dialog) {
  Program& p = TheProgram();
  p.listEditDialog = dialog;
  g_chosenDescription.clear();
  p.itypeTable = p.db->DB_OPENTABLE(p.user, "itype");
  p.typesTable = p.db->DB_OPENTABLE(p.user, "types");
  // This marks the button without writing the type code field. AddAddress looks at the field,
  // while UpdateAddress reads the buttons themselves.
  CheckDlgButton(dialog, kLeWebRadio, BST_CHECKED);
  p.db->DB_EDITATTACH(p.user, p.listTable, "address", GetDlgItem(dialog, kLeAddressField));
  p.db->DB_EDITATTACH(p.user, p.listTable, "descriptio",
                      GetDlgItem(dialog, kLeDescriptionField));
  p.db->DB_EDITATTACH(p.user, p.listTable, "internet_t", GetDlgItem(dialog, kLeTypeCodeField));
  p.db->DB_EDITATTACH(p.user, p.listTable, "type_id", GetDlgItem(dialog, kLeUserTypeField));
  SendDlgItemMessage(dialog, kLeAddressField, EM_LIMITTEXT, kMaxText, 0);
  SendDlgItemMessage(dialog, kLeDescriptionField, EM_LIMITTEXT, kMaxText, 0);
  p.db->DB_DATATOLISTBOX(p.catalogName.c_str(), p.catalogFile.c_str(),
                         "LIST PROJECT ( DESCRIPTIO )", GetDlgItem(dialog, kLeAddressList),
                         nullptr, 1);
  p.db->DB_DATATOLISTBOX(p.catalogName.c_str(), p.catalogFile.c_str(),
                         "TYPES PROJECT ( TYPE_DESC )", GetDlgItem(dialog, kLeUserTypeList),
                         nullptr, 1);
  SetActionButtons(dialog, false, false, false);
}

// Runs from WM_DESTROY, so Cancel and the window's close both end here while the attached controls
// still exist. The list table stays open because the main window opened it.
void OnDestroyListEdit(HWND dialog) {
  Program& p = TheProgram();
  p.db->DB_EDITSDETACH(p.user, p.listTable);
  p.db->DB_CLOSETABLE(p.user, p.itypeTable);
  p.db->DB_CLOSETABLE(p.user, p.typesTable);
  p.itypeTable = p.typesTable = 0;
  if (p.listEditDialog == dialog) p.listEditDialog = 0;
  g_chosenDescription.clear();
  SetFocus(p.mainWindow);
}

// Writes the TYPE_ID of the user type description into the user type field.
void TakeUserType(HWND dialog, const std::string& description) {
  // The field is attached to type_id, so the number written here is what the engine stores; in a
  // fresh catalog "General" gives "1". An unknown description leaves the field as it was.
  Program& p = TheProgram();
  if (!FindRow(p.typesTable, "TYPE_DESC =", description)) return;
  char id[kValueBuffer] = "";
  p.db->DB_GETTEXT(p.user, p.typesTable, "TYPE_ID", id);
  SetDlgItemText(dialog, kLeUserTypeField, id);
}

// Shows the Internet type and user type the chosen row has, so that an Update keeps them unless
// the user changes them.
void ShowStoredTypes(HWND dialog) {
  Program& p = TheProgram();
  char type[kValueBuffer] = "", userType[kValueBuffer] = "";
  p.db->DB_GETTEXT(p.user, p.listTable, "INTERNET_T", type);
  p.db->DB_GETTEXT(p.user, p.listTable, "TYPE_ID", userType);
  // Going through a number strips blanks and decimals, so " 3" or "3.0" equals the "3" of the mail
  // radio. An empty value becomes "0", matches no radio and leaves the buttons as they are.
  std::string code = std::to_string(std::atoi(type));
  for (const TypeRadio& radio : kTypeRadios) {
    if (code == radio.code) {
      CheckRadioButton(dialog, kLeWebRadio, kLeNewsRadio, radio.id);
      SetDlgItemText(dialog, kLeTypeCodeField, radio.code);
    }
  }
  SetDlgItemText(dialog, kLeUserTypeField, std::to_string(std::atoi(userType)));
}

// Copies the double-clicked entry's row into the fields. The description is remembered once the
// row has been found, and a later Update depends on that.
void ChooseAddress(HWND dialog) {
  Program& p = TheProgram();
  HWND list = GetDlgItem(dialog, kLeAddressList);
  LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (selected != LB_ERR) {
    std::string description = CutAtTab(ItemText(list, selected));
    SetDlgItemText(dialog, kLeDescriptionField, description);
    char address[kValueBuffer] = "";
    bool found = FindRow(p.listTable, "List.Descriptio =", description);
    if (found) {
      p.db->DB_GETTEXT(p.user, p.listTable, "List.Address", address);
      ShowStoredTypes(dialog);
      g_chosenDescription = description;
    }
    SetDlgItemText(dialog, kLeAddressField, found ? std::string(address).substr(0, kMaxText) : "");
  }
  // Comes last because writing the address field raises EN_CHANGE, whose handler switches all
  // three buttons together. Add goes off again here, as the shown address is already stored.
  SetActionButtons(dialog, false, true, true);
}

void ChooseUserType(HWND dialog) {
  HWND list = GetDlgItem(dialog, kLeUserTypeList);
  LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (selected != LB_ERR) TakeUserType(dialog, CutAtTab(ItemText(list, selected)));
}

// The tests come before the engine call, and a failed one returns with the typed texts still in
// place. The engine takes its values from the attached fields, so the defaults for both types are
// written into the fields rather than kept in variables.
void AddAddress(HWND dialog) {
  Program& p = TheProgram();
  if (FieldText(dialog, kLeTypeCodeField, 9).empty()) {
    int answer = MessageBox(dialog,
                            "An Internet Type must be chosen by selecting one of the radio "
                            "buttons.  Click Yes to default to the World Wide Web",
                            "List Entry Error", MB_YESNO | MB_ICONINFORMATION);
    if (answer != IDYES) return;
    SetDlgItemText(dialog, kLeTypeCodeField, "1");
  }
  std::string description = FieldText(dialog, kLeDescriptionField, kMaxText);
  if (description.empty()) {
    Tell(dialog, "Please type a description for the address; nothing has been stored.",
         "List Entry Error");
    SetFocus(GetDlgItem(dialog, kLeDescriptionField));
    return;
  }
  if (!FieldsCanBeStored(dialog, {kLeAddressField, kLeDescriptionField})) return;
  if (!DescriptionIsFree(dialog, description)) return;
  if (GetDlgItemText(dialog, kLeUserTypeField).empty()) {
    SetDlgItemText(dialog, kLeUserTypeField, "1");
  }
  // The lists show the description only once the row is really there; a refused row keeps the
  // typed texts in the fields.
  if (!p.db->DB_EDITSADDTOTABLE(p.user, p.listTable)) return;
  HWND list = GetDlgItem(dialog, kLeAddressList);
  LRESULT index =
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
  SendMessage(list, LB_SETCURSEL, index, 0);
  SendDlgItemMessage(p.mainWindow, kAddressList, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(description.c_str()));
  p.db->DB_EDITSCLEAR(p.user, p.listTable);
  HWND address = GetDlgItem(dialog, kLeAddressField);
  SetFocus(address);
  companion::SelectAllText(address);
}

// Brings the type fields up to date, finds the chosen row again, tests the texts and has the
// engine write the attached fields into the row. The lists are touched after that, and only when
// the description changed.
void UpdateAddress(HWND dialog) {
  Program& p = TheProgram();
  for (const TypeRadio& radio : kTypeRadios) {
    if (IsDlgButtonChecked(dialog, radio.id)) SetDlgItemText(dialog, kLeTypeCodeField, radio.code);
  }
  HWND typeList = GetDlgItem(dialog, kLeUserTypeList);
  LRESULT selectedType = SendMessage(typeList, LB_GETCURSEL, 0, 0);
  if (selectedType != LB_ERR) TakeUserType(dialog, ItemText(typeList, selectedType));

  // Only the row chosen in this dialog is updated: the table's current row may have been moved
  // by the main window since, so it is found again first.
  if (g_chosenDescription.empty() ||
      !FindRow(p.listTable, "List.Descriptio =", g_chosenDescription)) {
    Tell(dialog,
         "Please choose the address to update first: double-click it in the address list.",
         "List Entry Error");
    return;
  }
  std::string description = FieldText(dialog, kLeDescriptionField, kMaxText);
  if (description.empty()) {
    Tell(dialog, "Please type a description for the address; nothing has been stored.",
         "List Entry Error");
    return;
  }
  if (!FieldsCanBeStored(dialog, {kLeAddressField, kLeDescriptionField})) return;
  // An unchanged description would be found as its own duplicate, so only a new one is tested.
  // Changing "Weather" to "Weather maps" searches for the new text, which moves the current row,
  // and then returns to "Weather" so that the update hits the right row.
  if (description != g_chosenDescription) {
    if (!DescriptionIsFree(dialog, description)) return;
    FindRow(p.listTable, "List.Descriptio =", g_chosenDescription);
  }
  if (!p.db->DB_EDITSUPDATEROW(p.user, p.listTable)) return;
  if (description != g_chosenDescription) {
    HWND list = GetDlgItem(dialog, kLeAddressList);
    RemoveEntry(list, g_chosenDescription);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
    HWND mainList = GetDlgItem(p.mainWindow, kAddressList);
    // The main list has no LBS_SORT and keeps the order it was filled in, so the new text goes in
    // at the old index: entry 4 is deleted and inserted again at 4. An address not listed there is
    // not added.
    LRESULT shown = SendMessage(mainList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(g_chosenDescription.c_str()));
    if (shown != LB_ERR) {
      SendMessage(mainList, LB_DELETESTRING, shown, 0);
      SendMessage(mainList, LB_INSERTSTRING, shown, reinterpret_cast<LPARAM>(description.c_str()));
    }
  }
  // With the choice cleared, another Update asks for a new double-click instead of writing emptied
  // fields over the row.
  g_chosenDescription.clear();
  p.db->DB_EDITSCLEAR(p.user, p.listTable);
}

// Takes its row from the description field, so a typed description works as well as a chosen one;
// one that matches no row ends it without a message. The lists lose the entry once the engine has
// reported success.
void DeleteAddress(HWND dialog) {
  Program& p = TheProgram();
  std::string description = FieldText(dialog, kLeDescriptionField, kMaxText);
  if (!FindRow(p.listTable, "List.Descriptio =", description)) return;
  int answer = MessageBox(GetFocus(), "Really delete " + description + " ?", "Confirm Deletion",
                          MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return;
  if (!p.db->DB_DELETEROW_C(p.user, p.listTable, &p.found)) return;
  RemoveEntry(GetDlgItem(dialog, kLeAddressList), description);
  RemoveEntry(GetDlgItem(p.mainWindow, kAddressList), description);
  if (description == g_chosenDescription) g_chosenDescription.clear();
  SetDlgItemText(dialog, kLeAddressField, "");
  SetDlgItemText(dialog, kLeDescriptionField, "");
}

// Edit and list box notifications are sorted out first, because the test for BN_CLICKED further
// down would drop them. The radios just copy their code into the type code field, so one loop
// serves all five.
void OnListEditCommand(HWND dialog, int id, UINT code) {
  switch (id) {
    case kLeAddressField:
      if (code == EN_CHANGE) {
        bool text = GetWindowTextLength(GetDlgItem(dialog, kLeAddressField)) > 0;
        SetActionButtons(dialog, text, text, text);
      }
      return;
    case kLeAddressList:
      if (code == LBN_DBLCLK) ChooseAddress(dialog);
      return;
    case kLeUserTypeList:
      if (code == LBN_SELCHANGE) ChooseUserType(dialog);
      return;
    default:
      break;
  }
  if (code != BN_CLICKED) return;
  for (const TypeRadio& radio : kTypeRadios) {
    if (id == radio.id) SetDlgItemText(dialog, kLeTypeCodeField, radio.code);
  }
  switch (id) {
    case kLeAdd: AddAddress(dialog); break;
    case kLeUpdate: UpdateAddress(dialog); break;
    case kLeDelete: DeleteAddress(dialog); break;
    case kLePlus: RunAddTypesDialog(dialog); break;
    case kLeHelp: companion::ShowHelp(kHelpFile, kEditingTopic); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
  }
}

// ---- ADDNEWTYPES ----

void OnInitAddTypes(HWND dialog) {
  Program& p = TheProgram();
  p.addTypesDialog = dialog;
  p.db->DB_EDITATTACH(p.user, p.typesTable, "types.type_desc",
                      GetDlgItem(dialog, kAtDescriptionField));
  SendDlgItemMessage(dialog, kAtDescriptionField, EM_LIMITTEXT, kMaxText, 0);
}

// Refuses an empty text, a "^" or a known description before anything is stored. TYPE_ID is an
// AutoKey column, so the engine numbers the new row.
void AddUserType(HWND dialog) {
  Program& p = TheProgram();
  std::string description = FieldText(dialog, kAtDescriptionField, kMaxText);
  HWND field = GetDlgItem(dialog, kAtDescriptionField);
  if (description.empty()) {
    Tell(dialog, "Please type the description of the new type.", "Type Entry Error");
    SetFocus(field);
    return;
  }
  if (!FieldsCanBeStored(dialog, {kAtDescriptionField})) return;
  if (FindRow(p.typesTable, "TYPE_DESC =", description)) {
    Tell(dialog, "The type \"" + description + "\" already exists.", "Type Entry Error");
    SetFocus(field);
    companion::SelectAllText(field);
    return;
  }
  if (!p.db->DB_EDITSADDTOTABLE(p.user, p.typesTable)) return;
  // Two windows list the user types. The edit dialog selects the new one at once; the main
  // window's box has LBS_SORT, so LB_ADDSTRING puts the text in its alphabetical place there.
  HWND typeList = GetDlgItem(p.listEditDialog, kLeUserTypeList);
  LRESULT index =
      SendMessage(typeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
  SendMessage(typeList, LB_SETCURSEL, index, 0);
  SendDlgItemMessage(p.mainWindow, kTypeDescriptionList, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(description.c_str()));
  p.db->DB_EDITSCLEAR(p.user, p.typesTable);
  SetFocus(field);
  companion::SelectAllText(field);
}

// Cancel and WM_CLOSE both come through here, because the field must be detached from the types
// table before the dialog goes. There is no WM_DESTROY case to catch another way out.
void CloseAddTypes(HWND dialog) {
  Program& p = TheProgram();
  p.db->DB_EDITDETACH(p.user, p.typesTable, "types.type_desc");
  SetFocus(p.listEditDialog);
  p.addTypesDialog = 0;
  EndDialog(dialog, 0);
}

}  // namespace
}  // namespace mailbox

using namespace mailbox;

// Clean-up hangs on WM_DESTROY, so the closing paths just call EndDialog. Answering 1 to
// WM_INITDIALOG lets the dialog manager set the first focus.
BOOL DLGPROC_LISTEDIT(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInitListEdit(hwnd);
      SetHelpTopic(hwnd, kHelpFile, kEditingTopic);
      return 1;
    case WM_COMMAND:
      OnListEditCommand(hwnd, static_cast<int>(CommandId(wParam)), CommandCode(lParam));
      return 1;
    case WM_CLOSE:
      EndDialog(hwnd, 0);
      return 1;
    case WM_DESTROY:
      OnDestroyListEdit(hwnd);
      return 1;
    default:
      return 0;
  }
}

BOOL DLGPROC_ADDNEWTYPES(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInitAddTypes(hwnd);
      SetHelpTopic(hwnd, kHelpFile, kEditingTopic);
      return 1;
    case WM_COMMAND:
      if (CommandCode(lParam) != BN_CLICKED) return 0;
      if (CommandId(wParam) == kAtAdd) AddUserType(hwnd);
      if (CommandId(wParam) == kAtCancel || CommandId(wParam) == IDCANCEL) CloseAddTypes(hwnd);
      return 1;
    case WM_CLOSE:
      CloseAddTypes(hwnd);
      return 1;
    default:
      return 0;
  }
}
