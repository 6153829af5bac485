// The grammar of relational expressions, for example
//   LIST RESTRICT ( INTERNET_T = 3 ) PROJECT ( DESCRIPTIO )
//   ORDERS NJOIN ( CUSTOMER LOJOIN REGION )
//
//   expression  := operand { application }      applied strictly from left to right
//   operand     := table-name | "(" expression ")"
//   application := RESTRICT condition | PROJECT "(" column { "," column } ")"
//                | binary-keyword operand
//
// A table name (and a keyword) is the longest run of letters, digits, "_" and "-"; keywords and
// names are matched without regard to case; blanks separate the parts. So A op1 B op2 C is
// (A op1 B) op2 C, and A op1 (B op2 C) groups the other way.
//
// Grammar messages read "Syntax error at posn <n>: <message>", n the 1-based position of the
// character being read when the error is found. The messages of a RESTRICT condition are the
// condition compiler's; a binary node that cannot be built reports why without a position.
#pragma once
#include <string_view>

#include "catalog/catalog.h"
#include "frame/session.h"
#include "query/derived_definition.h"

namespace k8::query {

// The root definition (kind derived) with its column lists and cursor tree; nullptr after the
// messages were added to the session. Everything built on the way that is not part of the
// root is released.
OperandDefinition ParseRelationalExpression(Session& session, const catalog::Catalog& catalog,
                                            std::string_view text);

}  // namespace k8::query
