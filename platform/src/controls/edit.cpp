// The "EDIT" class: single-line (QLineEdit) and multi-line (QPlainTextEdit) edits with
// selection, text limit, read-only, password and case styles, and the change and focus
// notifications.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cctype>

#include "controls/controls_internal.h"

namespace platform::detail {
namespace {

// Keeps the control's text, selection, limit and flags in an EditState and treats the Qt widget as
// a mirror of it. Messages change the state first and then call PushToWidget to copy it to the
// widget; typing and caret moves come back through Qt signals into TextEditedByUser and
// SelectionByUser. The syncing flag keeps one direction from triggering the other. The state lives
// from WM_CREATE to WM_NCDESTROY, and EditProc passes messages outside that span to DefWindowProc.
// With no widget PushToWidget does nothing, so the messages work on the state alone.
constexpr int kDefaultLimit = 30000;  // as on Windows 3.x
constexpr int kLargestLimit = 65535;

// Selection offsets count bytes of text and are handed to Qt unchanged as character positions, so
// one stored byte has to show as one character in the widget.
struct EditState {
  std::string text;
  int selStart = 0;  // selStart <= selEnd
  int selEnd = 0;
  int limit = kDefaultLimit;
  bool modified = false;
  bool readOnly = false;
  // Holds the whole text from before the last edit, so there is a single level of undo.
  std::string undoText;
  bool canUndo = false;
  bool syncing = false;  // the widget is being set from the state
};

EditState* StateOf(HWND hwnd) { return ControlState<EditState>(hwnd); }
bool Multiline(HWND hwnd) { return (GetWindowStyle(hwnd) & ES_MULTILINE) != 0; }

// ES_UPPERCASE wins when both styles are set. The length never changes, so offsets into the text
// stay valid. The lambdas take unsigned char because toupper and tolower are undefined for
// negative char values.
std::string ApplyCase(HWND hwnd, std::string text) {
  uint32_t style = GetWindowStyle(hwnd);
  if (style & ES_UPPERCASE) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  } else if (style & ES_LOWERCASE) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return text;
}

// Forces both ends into the text and puts them in order. With the text "abc", start 5 and end 1
// become 3 and 1, then swap to 1 and 3.
void ClampSelection(EditState* state) {
  int size = static_cast<int>(state->text.size());
  state->selStart = std::clamp(state->selStart, 0, size);
  state->selEnd = std::clamp(state->selEnd, 0, size);
  if (state->selStart > state->selEnd) std::swap(state->selStart, state->selEnd);
}

void PushToWidget(HWND hwnd) {
  EditState* state = StateOf(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!state || !record || !QtState(record).widget) return;
  // The setters below emit Qt's change signals before they return. Without the flag those handlers
  // would overwrite the stored selection with a passing one and notify the parent of an edit
  // nobody made.
  state->syncing = true;
  QString text = QtText(state->text);
  if (auto* line = qobject_cast<QLineEdit*>(QtState(record).widget)) {
    // Setting equal text again would still reset the widget's caret and its own undo history, so
    // it is skipped.
    if (line->text() != text) line->setText(text);
    line->setReadOnly(state->readOnly);
    line->setMaxLength(std::min(state->limit, kLargestLimit));
    if (state->selEnd > state->selStart) {
      // Qt wants a start and a length here, not two ends.
      line->setSelection(state->selStart, state->selEnd - state->selStart);
    } else {
      line->setCursorPosition(state->selStart);
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(QtState(record).widget)) {
    if (plain->toPlainText() != text) plain->setPlainText(text);
    plain->setReadOnly(state->readOnly);
    QTextCursor cursor = plain->textCursor();
    // The first call moves anchor and caret together; the second, with KeepAnchor, moves only the
    // caret and so spans the selection.
    cursor.setPosition(state->selStart);
    cursor.setPosition(state->selEnd, QTextCursor::KeepAnchor);
    plain->setTextCursor(cursor);
  }
  state->syncing = false;
}

void NotifyChange(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with text (typing, EM_REPLACESEL, WM_CHAR), within the limit.
void ReplaceSelection(HWND hwnd, const std::string& insert) {
  EditState* state = StateOf(hwnd);
  ClampSelection(state);
  std::string text = ApplyCase(hwnd, insert);
  // The selected bytes are about to go, so they count as room: limit 10, text of 8 and 3 selected
  // leave 10 - 8 + 3 = 5. The max with 0 covers a limit that was set below the present length.
  size_t room = static_cast<size_t>(std::max(0, state->limit -
                                                    static_cast<int>(state->text.size()) +
                                                    (state->selEnd - state->selStart)));
  bool truncated = text.size() > room;
  if (truncated) text.resize(room);
  state->undoText = state->text;
  state->canUndo = true;
  state->text.replace(static_cast<size_t>(state->selStart),
                      static_cast<size_t>(state->selEnd - state->selStart), text);
  // The caret ends up behind the inserted text: start 2 and "xyz" give 5. This has to follow the
  // replace, which still needs both old ends.
  state->selStart = state->selEnd = state->selStart + static_cast<int>(text.size());
  state->modified = true;
  PushToWidget(hwnd);
  // Notifications go out last, so a parent that asks for the text in its handler gets the new one.
  if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
  NotifyChange(hwnd);
}

// The user changed the widget's text.
void TextEditedByUser(HWND hwnd, const QString& now, int cursor) {
  EditState* state = StateOf(hwnd);
  // Drops the echoes of PushToWidget, and signals that arrive when the state is gone.
  if (!state || state->syncing) return;
  std::string text;
  QString unmapped;
  // The state is still untouched at this point, so pushing it puts the previous text and selection
  // back into the widget.
  if (!AnsiTextChecked(now, &text, &unmapped)) {
    PushToWidget(hwnd);
    if (WindowRecord* record = FindWindowRecord(hwnd); record && QtState(record).widget) {
      ShowUnstorableCharacter(QtState(record).widget, unmapped);
    }
    return;
  }
  std::string cased = ApplyCase(hwnd, text);
  state->undoText = state->text;
  state->canUndo = true;
  state->text = cased;
  // Set before the push below, which would otherwise move the caret to its old place.
  state->selStart = state->selEnd = cursor;
  ClampSelection(state);
  state->modified = true;
  // The widget already shows what was typed, so it is rewritten only when the case style altered
  // it, as when "a" became "A".
  if (cased != text) PushToWidget(hwnd);
  NotifyChange(hwnd);
}

void SelectionByUser(HWND hwnd, int start, int end) {
  EditState* state = StateOf(hwnd);
  if (!state || state->syncing) return;
  state->selStart = start;
  state->selEnd = end;
  ClampSelection(state);
}

QWidget* MakeLineEdit(HWND hwnd, QWidget* parent) {
  auto* line = new QLineEdit(parent);
  uint32_t style = GetWindowStyle(hwnd);
  line->setFrame((style & WS_BORDER) != 0);
  if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
  if (style & ES_CENTER) line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  if (style & ES_RIGHT) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // textEdited fires for the user's edits only, not for setText. The widget as context object ends
  // the connection when it is deleted.
  QObject::connect(line, &QLineEdit::textEdited, line, [hwnd, line](const QString& text) {
    QtEntry entry;
    TextEditedByUser(hwnd, text, line->cursorPosition());
  });
  // Without a selection selectionStart gives no position, so the caret serves as both ends. The
  // handler hangs on two signals because a caret can move without any selection changing.
  auto selection = [hwnd, line] {
    QtEntry entry;
    if (line->hasSelectedText()) {
      int start = line->selectionStart();
      SelectionByUser(hwnd, start, start + static_cast<int>(line->selectedText().size()));
    } else {
      SelectionByUser(hwnd, line->cursorPosition(), line->cursorPosition());
    }
  };
  QObject::connect(line, &QLineEdit::selectionChanged, line, selection);
  QObject::connect(line, &QLineEdit::cursorPositionChanged, line, selection);
  return line;
}

QWidget* MakePlainEdit(HWND hwnd, QWidget* parent) {
  auto* plain = new QPlainTextEdit(parent);
  uint32_t style = GetWindowStyle(hwnd);
  if (!(style & WS_BORDER)) plain->setFrameShape(QFrame::NoFrame);
  plain->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
  // Unlike textEdited, textChanged also fires for setPlainText, so here the syncing check is what
  // keeps program changes from counting as typing.
  QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [hwnd, plain] {
    QtEntry entry;
    TextEditedByUser(hwnd, plain->toPlainText(), plain->textCursor().position());
  });
  QObject::connect(plain, &QPlainTextEdit::cursorPositionChanged, plain, [hwnd, plain] {
    QtEntry entry;
    QTextCursor cursor = plain->textCursor();
    SelectionByUser(hwnd, cursor.selectionStart(), cursor.selectionEnd());
  });
  return plain;
}

LRESULT OnCreate(HWND hwnd) {
  EditState* state = CreateControlState<EditState>(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  // The state is filled before the widget exists, because the push at the end gives the new widget
  // its text, limit and read-only flag from it.
  state->text = ApplyCase(hwnd, record->text);
  state->readOnly = (record->style & ES_READONLY) != 0;
  if (GuiAvailable()) {
    QWidget* parent = ParentWidgetFor(record);
    RealizeControl(hwnd, Multiline(hwnd) ? MakePlainEdit(hwnd, parent)
                                         : MakeLineEdit(hwnd, parent));
    PushToWidget(hwnd);
  }
  return 0;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
  EditState* state = StateOf(hwnd);
  state->text = ApplyCase(hwnd, TextParam(lParam));
  FindWindowRecord(hwnd)->text = state->text;
  state->selStart = state->selEnd = 0;
  // Text set by the program counts as unmodified and cannot be undone.
  state->modified = false;
  state->canUndo = false;
  PushToWidget(hwnd);
  // Only single-line edits report a text set by message.
  if (!Multiline(hwnd)) NotifyChange(hwnd);
  return 1;
}

// Answers twice: full ints through whichever pointers are given, and both ends packed into the
// result, with 16 bits for each.
LRESULT OnGetSel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  EditState* state = StateOf(hwnd);
  if (wParam) *reinterpret_cast<int*>(wParam) = state->selStart;
  if (lParam) *reinterpret_cast<int*>(lParam) = state->selEnd;
  return MAKELONG(state->selStart, state->selEnd);
}

LRESULT OnSetSel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  EditState* state = StateOf(hwnd);
  int start = static_cast<int>(static_cast<intptr_t>(wParam));
  int end = static_cast<int>(lParam);
  int size = static_cast<int>(state->text.size());
  // A negative start drops the selection and leaves the caret at its end; a negative end means the
  // end of the text. For "hello", 0 and -1 select 0 to 5.
  if (start < 0) {
    state->selStart = state->selEnd = std::clamp(state->selEnd, 0, size);
  } else {
    state->selStart = start;
    state->selEnd = end < 0 ? size : end;
    ClampSelection(state);
  }
  PushToWidget(hwnd);
  return 1;
}

LRESULT OnChar(HWND hwnd, WPARAM ch) {
  EditState* state = StateOf(hwnd);
  if (state->readOnly) return 0;
  if (ch == '\b') {
    // Backspace without a selection first selects the byte before the caret, and replacing that
    // with nothing deletes it.
    if (state->selStart == state->selEnd && state->selStart > 0) state->selStart--;
    ReplaceSelection(hwnd, "");
  } else if (ch >= 32 || (ch == '\r' && Multiline(hwnd))) {
    // Enter is stored as '\n', the character LineCount counts; other control characters are
    // ignored.
    ReplaceSelection(hwnd, std::string(1, ch == '\r' ? '\n' : static_cast<char>(ch)));
  }
  return 0;
}

LRESULT OnUndo(HWND hwnd) {
  EditState* state = StateOf(hwnd);
  if (!state->canUndo) return 0;
  // The swap keeps the undone text, so a second undo brings it back.
  std::swap(state->text, state->undoText);
  state->selStart = state->selEnd = static_cast<int>(state->text.size());
  PushToWidget(hwnd);
  NotifyChange(hwnd);
  return 1;
}

// Counts line breaks plus one: an empty text has 1 line, "a\nb\n" has 3.
LRESULT LineCount(const EditState* state) {
  return 1 + std::count(state->text.begin(), state->text.end(), '\n');
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonMessage(hwnd, msg, wParam, lParam, &common)) return common;
  // Zero would stop the window from being created.
  if (msg == WM_NCCREATE) return 1;
  if (msg == WM_CREATE) return OnCreate(hwnd);
  if (msg == WM_NCDESTROY) {
    DeleteControlState<EditState>(hwnd);
    return 0;
  }
  EditState* state = StateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SETTEXT: return OnSetText(hwnd, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state->text.size());
    case WM_GETTEXT: return CopyToSizedBuffer(state->text, wParam, lParam);
    case WM_CHAR: return OnChar(hwnd, wParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Only with ES_WANTRETURN does a multi-line edit claim every key; otherwise Enter is left to
      // the dialog.
      if (Multiline(hwnd) && (GetWindowStyle(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    case EM_GETSEL: return OnGetSel(hwnd, wParam, lParam);
    case EM_SETSEL: return OnSetSel(hwnd, wParam, lParam);
    case EM_REPLACESEL: ReplaceSelection(hwnd, TextParam(lParam)); return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, 65535.
      state->limit = wParam == 0 ? kLargestLimit : static_cast<int>(wParam);
      PushToWidget(hwnd);
      return 0;
    case EM_GETLIMITTEXT: return state->limit;
    case EM_GETMODIFY: return state->modified ? 1 : 0;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    case EM_SETREADONLY:
      state->readOnly = wParam != 0;
      // The style bit follows the flag, so code that reads the window style sees the same answer.
      SetWindowStyle(hwnd, state->readOnly ? GetWindowStyle(hwnd) | ES_READONLY
                                           : GetWindowStyle(hwnd) & ~ES_READONLY);
      PushToWidget(hwnd);
      return 1;
    case EM_GETLINECOUNT: return LineCount(state);
    case EM_CANUNDO: return state->canUndo ? 1 : 0;
    case EM_UNDO: return OnUndo(hwnd);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterEditClass() { RegisterControlClass("EDIT", EditProc); }

}  // namespace platform::detail
