// The handle checks at the top of every exported call.
#pragma once
#include <string_view>

#include "frame/session.h"

namespace k8 {

// The live session of a user handle. Otherwise shows, whatever the error handling, the box
// "Invalid User handle." captioned "K8DBN200 : <routine>" and returns nullptr.
Session* CheckUserHandle(std::string_view routine, HANDLE16 user);

// These add their message to the session and report when the handle is not live.
bool CheckCatalogHandle(Session& session, HANDLE16 catalog);
bool CheckTableDefinitionHandle(Session& session, HANDLE16 tableDefinition);
bool CheckTableHandle(Session& session, std::string_view routine, HANDLE16 table);
// Network-only routines need a network session.
bool CheckNetworkSession(Session& session, std::string_view routine);

// The caption of the invalid user handle box.
std::string InvalidUserHandleCaption(std::string_view routine);

}  // namespace k8
