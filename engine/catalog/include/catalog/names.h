// Name rules and the texts the schema is built from: case-insensitive comparison, the limits of
// the stored names, the catalog name check and column lists ("LAST + FIRST").
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k8::catalog {

// A text argument as callers pass it: nullopt for a nil pointer ("missing").
using TextArg = std::optional<std::string_view>;

inline TextArg ArgFrom(const char* text) {
  return text ? TextArg(std::string_view(text)) : std::nullopt;
}
inline bool IsMissingOrEmpty(const TextArg& text) { return !text || text->empty(); }

// Limits of the stored texts (their fields hold one more byte for the terminating zero).
constexpr size_t kMaxCatalogNameLength = 8;
constexpr size_t kMaxTableNameLength = 40;
constexpr size_t kMaxColumnNameLength = 40;
constexpr size_t kMaxDefaultValueLength = 40;
constexpr size_t kMaxIndexNameLength = 40;  // names of indexes made by DB_CREATEINDEX
constexpr size_t kMaxTableFileNameLength = 12;
constexpr size_t kMaxIndexBaseNameLength = 5;
constexpr size_t kMaxOldFormatExtensionLength = 3;

// Names of users, catalogs, tables and columns compare without regard to case (ASCII).
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view text);
bool ContainsNoCase(std::string_view text, std::string_view part);

// The first `limit` characters: a stored name keeps at most as many as its field holds.
std::string Clip(std::string_view text, size_t limit);

// The message for a catalog name that breaks the rules, or nullptr when the name is valid.
const char* CatalogNameError(const TextArg& name);

// Splits a column list at "+". Characters up to the space character around each name are
// ignored; the list ends at the end of the text or at the first empty name.
std::vector<std::string> ParseColumnList(std::string_view list);

// Joins names with " + " (the form of keys and indexes in the catalog file and the listings).
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace k8::catalog
