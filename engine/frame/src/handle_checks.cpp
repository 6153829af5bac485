/*
 * Turns the 16-bit handles that callers pass in into engine objects, or reports why it cannot.
 * CheckUserHandle has to come first, because it yields the Session that the other checks take;
 * without a session there is no warnings text, so it uses a message box. The others add their
 * message to the session and call Report, which shows it if the session's error handling is
 * enabled.
 */
#include "frame/handle_checks.h"

#include <string>

#include "frame/engine_state.h"
#include "frame/warnings.h"
#include "platform/handles.h"
#include "platform/msgbox.h"

namespace k8 {

std::string InvalidUserHandleCaption(std::string_view routine) {
  std::string caption = "K8DBN200 : ";
  caption += routine;
  return caption;
}

Session* CheckUserHandle(std::string_view routine, HANDLE16 user) {
  if (Session* session = FindSession(user)) return session;
  platform::MessageBox(0, "Invalid User handle.", InvalidUserHandleCaption(routine),
                       platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  return nullptr;
}

// Tests the kind of the handle and nothing else: the session is here to receive the message and is
// not compared with the catalog.
bool CheckCatalogHandle(Session& session, HANDLE16 catalog) {
  if (platform::KindOfHandle(catalog) == platform::HandleKind::kCatalog) return true;
  AddMessage(session, "Invalid catalog handle or the catalog has been closed.");
  Report(session);
  return false;
}

bool CheckTableDefinitionHandle(Session& session, HANDLE16 tableDefinition) {
  if (platform::KindOfHandle(tableDefinition) == platform::HandleKind::kTableDefinition) {
    return true;
  }
  AddMessage(session, "Invalid table handle.");
  Report(session);
  return false;
}

bool CheckTableHandle(Session& session, std::string_view routine, HANDLE16 table) {
  if (platform::KindOfHandle(table) == platform::HandleKind::kTableInstance) return true;
  std::string text = "Error in \"";
  text += routine;
  text += "\" - invalid table handle or table is not open.";
  AddMessage(session, text);
  Report(session);
  return false;
}

bool CheckNetworkSession(Session& session, std::string_view routine) {
  if (session.network) return true;
  std::string text = "Cannot use \"";
  text += routine;
  text +=
      "\" network routines in a single-user session. Use the \"DB_...\" equivalents or call "
      "\"DBNet_Init\" to initialize a network session.";
  AddMessage(session, text);
  Report(session);
  return false;
}

}  // namespace k8
