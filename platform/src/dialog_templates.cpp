// Dialog templates by name. They are plain data, kept by the core: a library registers its
// dialogs when it is loaded, before (and whether or not) the window layer is.
#include <map>
#include <string>

#include "platform/dialog.h"
#include "window/window_record.h"

namespace platform {
namespace {

std::map<std::string, DialogTemplate>& Templates() {
  static auto* templates = new std::map<std::string, DialogTemplate>();  // for the process
  return *templates;
}

}  // namespace

void RegisterDialogTemplate(const std::string& name, const DialogTemplate& dialog) {
  Templates()[detail::UpperCase(name)] = dialog;
}

const DialogTemplate* FindDialogTemplate(const std::string& name) {
  auto it = Templates().find(detail::UpperCase(name));
  return it == Templates().end() ? nullptr : &it->second;
}

}  // namespace platform
