// The Qt window layer's table for the core, attached as the layer is loaded. This library is
// linked with -Bsymbolic-functions, so that the addresses taken here are its own functions and
// not the core's forwarders of the same names.
#include "qt_half.h"

#include <QApplication>
#include <QResource>

#include <vector>

#include "controls/controls_internal.h"
#include "dialog/dialog_internal.h"
#include "window/input_internal.h"
#include "window/window_internal.h"

namespace platform {
int QtMessageBox(const MessageBoxCall& call);  // msgbox_qt.cpp
}  // namespace platform

namespace platform::detail {
namespace {

void RealizeWindow(WindowRecord* record) { MakeWindowWidget(record); }

void WindowTextChanged(WindowRecord* record) {
  QWidget* widget = QtState(record).widget;
  if (!record->IsChild() && widget) widget->setWindowTitle(QtText(record->text));
}

void ReleaseWindowState(WindowRecord* record) {
  if (!record->qt) return;
  if (record->qt->widget) DiscardWidget(record->qt->widget);
  delete record->qt;
  record->qt = nullptr;
}

void WindowDestroyed(HWND hwnd) {
  ForgetWindowInQueue(hwnd);
  ForgetWindowFocus(hwnd);
}

void DeleteDiscardedWidgetsWhenSafe() {
  if (!InsideQtEntry()) DeleteDiscardedWidgets();
}

void Beep() {
  if (GuiAvailable()) QApplication::beep();
}

// The modules' pictures stay registered while the layer is loaded: until the process ends, when
// they go before Qt itself does (this library's destructors run before those of Qt's).
class ModuleResources {
 public:
  void Add(const unsigned char* rccData) {
    if (QResource::registerResource(rccData)) trees_.push_back(rccData);
  }
  ~ModuleResources() {
    for (const unsigned char* tree : trees_) QResource::unregisterResource(tree);
  }

 private:
  std::vector<const unsigned char*> trees_;
};

ModuleResources g_moduleResources;

void AddResources(const unsigned char* rccData) { g_moduleResources.Add(rccData); }

const QtHalf kQtHalf = {
    GuiAvailable,
    RegisterStandardClasses,
    RealizeWindow,
    WindowTextChanged,
    ClassLookChanged,
    ReleaseWindowState,
    WindowDestroyed,
    DeleteDiscardedWidgetsWhenSafe,
    MenuBarHeight,
    EraseBackground,
    platform::QtMessageBox,
    Beep,
    AddResources,
#define K8_QT_CALL(field, result, name, parameters, arguments) &platform::name,
#include "qt_half_calls.h"
#undef K8_QT_CALL
};

struct Attach {
  Attach() { AttachQtHalf(&kQtHalf); }
} g_attach;

}  // namespace

WindowQtState& QtState(const WindowRecord* record) {
  if (!record->qt) record->qt = new WindowQtState();
  return *record->qt;
}

void RegisterStandardClasses() {
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterScrollBarClass();
  RegisterDialogClass();
}

}  // namespace platform::detail
