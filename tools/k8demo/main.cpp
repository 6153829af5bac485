// k8demo: starts a session of the engine, checks and shows a date, reports a message and ends
// the session. The engine is bound by ordinal through the platform loader, as the address book
// binds it. Without a GUI the engine's message boxes appear on stderr.
#include <cstdio>
#include <ctime>
#include <string>

#include "K8DBN200.h"
#include "platform/module.h"

namespace {

template <typename Fn>
Fn Bind(platform::HMODULE module, uint16_t ordinal) {
  return platform::GetProcByOrdinal<Fn>(module, ordinal);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", std::localtime(&now));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const char* user = argc > 1 ? argv[1] : "DEMO";
  platform::HMODULE engine = platform::LoadLibrary("K8DBN200.DLL");
  if (!engine) {
    std::fprintf(stderr, "k8demo: cannot load K8DBN200: %s\n", platform::LastLoadError().c_str());
    return 1;
  }
  auto init = Bind<decltype(&DB_INIT)>(engine, 1);
  auto exit = Bind<decltype(&DB_EXIT)>(engine, 55);
  auto validDateFormat = Bind<decltype(&DB_VALIDDATEFORMAT)>(engine, 111);
  auto validDate = Bind<decltype(&DB_VALIDDATE)>(engine, 112);
  auto addWarning = Bind<decltype(&DB_ADDWARNING)>(engine, 56);
  auto warning = Bind<decltype(&DB_WARNING)>(engine, 7);
  auto enableErrors = Bind<decltype(&DB_ENABLEERRORHANDLING)>(engine, 6);
  if (!init || !exit || !validDateFormat || !validDate || !addWarning || !warning ||
      !enableErrors) {
    std::fprintf(stderr, "k8demo: K8DBN200 lacks an export\n");
    return 1;
  }

  K8USER session = init(user, 0);
  if (!session) return 1;
  std::printf("Session of user %s started (handle %u).\n", user, session);

  char reason[256] = "";
  const char* format = "DD/MM/YYYY";
  std::string today = Today();
  std::printf("Format %s: %s\n", format, validDateFormat(format, reason) ? "valid" : reason);
  std::printf("Today, %s: %s\n", today.c_str(),
              validDate(session, today.c_str(), format, reason) ? "a valid date" : reason);
  std::printf("30/02/2024: %s\n",
              validDate(session, "30/02/2024", format, reason) ? "a valid date" : reason);

  std::fflush(stdout);  // the boxes go to stderr: keep the two in order
  enableErrors(session, 0);
  addWarning(session, "This message was collected by the engine.");
  addWarning(session, "And this one too; both are shown together.");
  warning(session);

  exit(session);
  std::printf("Session ended.\n");
  return 0;
}
