// The HTML reference made from the public headers, against the library's export list (the list
// the ordinal table and the exported names are made from): every export has an entry of its own
// with a description beyond the ordinal, the ordinal the entry states is the export's, and the
// HTML page holds the entry's anchor and text.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export_list.h"

namespace {

struct Export {
  int ordinal;
  const char* name;
};

void PrintTo(const Export& e, std::ostream* os) { *os << e.name << " (" << e.ordinal << ")"; }

std::vector<Export> LibraryExports() {
  std::vector<Export> exports;
#define K8_LIST_EXPORT(ordinal, name, routine) exports.push_back({ordinal, #name});
  K8_EXPORT_LIST(K8_LIST_EXPORT)
#undef K8_LIST_EXPORT
  return exports;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text content of an XML or HTML fragment: tags dropped, the common entities read, blanks
// folded.
std::string PlainText(const std::string& markup) {
  std::string text = std::regex_replace(markup, std::regex("<[^>]*>"), " ");
  const std::pair<const char*, const char*> entities[] = {
      {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}, {"&apos;", "'"}, {"&#160;", " "},
      {"&nbsp;", " "}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::char_traits<char>::length(entity), character);
    }
  }
  text = std::regex_replace(text, std::regex("\\s+"), " ");
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A function's entry in the XML output.
struct Entry {
  std::string id;           // "group__sessions_1ga..." : HTML page and anchor
  std::string description;  // brief and detailed text
};

// Every documented function of the XML output, by name.
const std::map<std::string, Entry>& Entries() {
  static const std::map<std::string, Entry> entries = [] {
    std::map<std::string, Entry> found;
    const std::regex member(
        "<memberdef kind=\"function\" id=\"([^\"]+)\"[\\s\\S]*?<name>([^<]+)</name>"
        "[\\s\\S]*?<briefdescription>([\\s\\S]*?)</briefdescription>"
        "[\\s\\S]*?<detaileddescription>([\\s\\S]*?)</detaileddescription>");
    for (const auto& file : std::filesystem::directory_iterator(K8_REFERENCE_XML)) {
      if (file.path().extension() != ".xml") continue;
      const std::string xml = ReadFile(file.path());
      for (std::sregex_iterator it(xml.begin(), xml.end(), member), end; it != end; ++it) {
        Entry entry{(*it)[1], PlainText((*it)[3].str() + " " + (*it)[4].str())};
        found.emplace((*it)[2], std::move(entry));
      }
    }
    return found;
  }();
  return entries;
}

class ReferenceEntry : public ::testing::TestWithParam<Export> {};

TEST_P(ReferenceEntry, IsDocumentedWithItsOrdinal) {
  const Export& e = GetParam();
  auto it = Entries().find(e.name);
  ASSERT_NE(it, Entries().end()) << e.name << " has no entry in the reference";
  const std::string& text = it->second.description;
  const std::string ordinal = "Ordinal " + std::to_string(e.ordinal) + ".";
  EXPECT_NE(text.find(ordinal), std::string::npos)
      << e.name << ": the entry does not give " << ordinal << " Text: " << text;
  std::smatch other;
  if (std::regex_search(text, other, std::regex("Ordinal ([0-9]+)\\."))) {
    EXPECT_EQ(other[1], std::to_string(e.ordinal)) << e.name << ": " << text;
  }
  std::string rest = std::regex_replace(text, std::regex("Ordinal [0-9]+\\."), "");
  EXPECT_TRUE(std::regex_search(rest, std::regex("[A-Za-z]{3,}.*[A-Za-z]{3,}")))
      << e.name << " has no description of its own: " << text;
}

TEST_P(ReferenceEntry, HasItsAnchorAndTextOnTheHtmlPage) {
  const Export& e = GetParam();
  auto it = Entries().find(e.name);
  ASSERT_NE(it, Entries().end()) << e.name;
  const std::string& id = it->second.id;
  const size_t split = id.rfind("_1");
  ASSERT_NE(split, std::string::npos) << id;
  const std::filesystem::path page =
      std::filesystem::path(K8_REFERENCE_HTML) / (id.substr(0, split) + ".html");
  const std::string html = ReadFile(page);
  ASSERT_FALSE(html.empty()) << page;
  const std::string anchor = "id=\"" + id.substr(split + 2) + "\"";
  const size_t at = html.find(anchor);
  ASSERT_NE(at, std::string::npos) << e.name << ": no " << anchor << " in " << page;
  // The entry's block, up to the next entry, shows the name and the start of the description.
  const std::string title = "<h2 class=\"memtitle\">";
  const size_t own = html.find(title, at);
  const size_t next = own == std::string::npos ? own : html.find(title, own + title.size());
  const std::string block = PlainText(html.substr(at, next == std::string::npos ? std::string::npos : next - at));
  EXPECT_NE(block.find(e.name), std::string::npos) << page;
  const std::string opening = it->second.description.substr(0, 20);
  EXPECT_NE(block.find(opening), std::string::npos)
      << e.name << ": \"" << opening << "\" not on " << page << ": " << block;
}

std::string CaseName(const ::testing::TestParamInfo<Export>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Exports, ReferenceEntry, ::testing::ValuesIn(LibraryExports()), CaseName);

}  // namespace
