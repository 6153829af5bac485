/*
 * Turns bookmark HTML into Bookmark records and writes such records out as HTML again. Reading
 * makes one forward pass from "<" to "<": a heading leaves a folder name waiting, the next list
 * takes it, and a link gets the folder of the innermost open list. Names, titles and addresses
 * have their character references decoded and white space collapsed before they are converted to
 * the code page and checked; the first text that fails ends the whole reading. Writing goes the
 * other way, from code page to UTF-8 to escaped HTML, grouped by folder. The link table serves
 * both directions, so an address stripped of its scheme on reading gets it back on writing.
 */
#include "bookmark_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/code_page.h"

namespace mailbox {
namespace {

constexpr std::string_view kDoctype = "<!DOCTYPE NETSCAPE-Bookmark-file-1>";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// UTF-8 bytes from 0x80 up are where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

// Character references (&amp; &#8211; &#x2013; ...) replaced by their UTF-8; unknown ones stay.
std::string DecodeReferences(std::string_view text) {
  // std::less<> lets find() take a string_view without building a string. The lookup respects
  // letter case, so "&AMP;" is unknown and stays as written.
  static const std::map<std::string, char32_t, std::less<>> kNamed = {
      {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''},
      {"nbsp", U'\u00A0'}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // The limit keeps a bare "&" from pairing with a semicolon far along in the text. The longest
    // code point in hexadecimal still fits: in "&#x10FFFF;" the semicolon is 9 places after the
    // "&".
    if (end == std::string_view::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    std::string_view name = text.substr(i + 1, end - i - 1);
    char32_t value = 0;
    bool known = false;
    // For "&#x2013;" the name is "#x2013": hex is true, digits is "2013", and base 16 gives
    // U+2013. For "&#8211;" only the "#" is dropped and base 10 gives the same character.
    if (name.size() > 1 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      std::string digits(name.substr(hex ? 2 : 1));
      char* stop = nullptr;
      unsigned long number = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // Refuses a reference without digits ("&#x;"), one with other characters after them
      // ("&#12a;"), zero, and values above the last Unicode code point.
      known = !digits.empty() && *stop == '\0' && number > 0 && number <= 0x10FFFF;
      value = static_cast<char32_t>(number);
    } else if (auto it = kNamed.find(name); it != kNamed.end()) {
      known = true;
      value = it->second;
    }
    if (!known) {
      // Only the "&" is copied; the characters after it are looked at again. In "&&amp;" the first
      // "&" fails with the name "&amp", then the second is decoded, giving "&&".
      out += text[i];
      continue;
    }
    platform::AppendUtf8(&out, value);
    // Together with the loop's ++i this steps past the semicolon. Decoded output is not scanned
    // again, so "&amp;lt;" becomes the text "&lt;" and not "<".
    i = end;
  }
  return out;
}

// Runs of white space become one space; none at either end.
std::string CollapseSpace(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      // White space before the first character sets no gap, and a gap is written only when another
      // character follows, so " a \n b " becomes "a b".
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

// The first character of a UTF-8 text, as "U+XXXX".
std::string CodePointName(std::string_view utf8) {
  size_t pos = 0;
  char32_t c = 0;
  platform::DecodeUtf8(utf8, &pos, &c);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// Works through one text once: the position and the line count only move forward, so each text
// needs a new parser. The text is viewed, not copied, and must outlive the parser, as must the
// BookmarkReading that collects the links.
class BookmarkParser {
 public:
  BookmarkParser(std::string_view html, BookmarkReading* out) : html_(html), out_(out) {}

  bool Run(std::string* problem) {
    // Set before anything can fail, because Fail writes through this pointer.
    problem_ = problem;
    size_t start = 0;
    if (html_.substr(0, kByteOrderMark.size()) == kByteOrderMark) start = kByteOrderMark.size();
    while (start < html_.size() && std::isspace(static_cast<unsigned char>(html_[start]))) {
      ++start;
    }
    if (!StartsWithNoCase(html_.substr(start), kDoctype)) {
      return Fail(0, "it is not a bookmark file: it does not begin with " +
                         std::string(kDoctype) + ".");
    }
    // Checked over the whole text before any tag is read, since DecodeReferences hands its digits
    // to strtoul as a C string, which a NUL would cut short.
    if (size_t nul = html_.find('\0'); nul != std::string_view::npos) {
      return Fail(LineAt(nul), "the file holds a NUL byte.");
    }
    pos_ = start + kDoctype.size();
    // NextTag moves pos_ past the "<" whenever it succeeds, so the loop ends. Text between tags is
    // passed over unless a heading or a link reads it.
    while ((pos_ = html_.find('<', pos_)) != std::string_view::npos) {
      if (!NextTag()) return false;
    }
    return true;
  }

 private:
  struct Tag {
    std::string name;  // lower case; "/dl" for an end tag
    std::map<std::string, std::string> attributes;  // names in lower case
  };

  bool Fail(int line, const std::string& why) {
    *problem_ = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
    return false;
  }

  // Counts line breaks on from where the last call stopped, so the text is scanned only once in
  // all. Positions must therefore be asked for in ascending order; an earlier one would get the
  // line already reached.
  int LineAt(size_t at) {
    for (; counted_ < at && counted_ < html_.size(); ++counted_) {
      if (html_[counted_] == '\n') ++line_;
    }
    return line_;
  }

  // At a "<": reads the tag and acts on it; pos_ moves past it.
  bool NextTag() {
    // Kept because ReadTag and ReadTextUntil move pos_, while problems and bookmarks carry the
    // line where the tag starts.
    size_t at = pos_;
    // A comment is skipped whole, so links inside it are not read. One without an end takes the
    // rest of the text with it, and the reading ends normally.
    if (html_.substr(at, 4) == "<!--") {
      size_t end = html_.find("-->", at + 4);
      pos_ = end == std::string_view::npos ? html_.size() : end + 3;
      return true;
    }
    Tag tag;
    if (!ReadTag(&tag)) return Fail(LineAt(at), "a tag is not closed with \">\".");
    if (tag.name == "h3") {
      std::string text;
      if (!ReadTextUntil("</h3", &text)) return Fail(LineAt(at), "a folder name is not closed.");
      // The name is only checked once a list takes it. A heading that no list follows adds no
      // folder, and a second heading before the list replaces the first.
      folderPending_ = true;
      pendingFolder_ = text;
      folderLine_ = LineAt(at);
    } else if (tag.name == "dl") {
      // A list without a heading of its own stays in the folder around it: a bare <DL> inside
      // "Work" is still "Work", while one after <H3>News</H3> becomes "News".
      std::string folder = folders_.empty() ? std::string() : folders_.back();
      if (folderPending_) {
        if (!StorableText(pendingFolder_, "folder name", folderLine_, &folder)) return false;
      }
      // Pushed even when the name is the same or empty, so that each end tag removes the entry of
      // its own list.
      folders_.push_back(folder);
      folderPending_ = false;
    } else if (tag.name == "/dl") {
      // A surplus end tag is ignored, as pop_back on an empty vector is undefined.
      if (!folders_.empty()) folders_.pop_back();
    } else if (tag.name == "a") {
      std::string title;
      if (!ReadTextUntil("</a", &title)) return Fail(LineAt(at), "a link is not closed.");
      return AddLink(tag, title, LineAt(at));
    }
    return true;
  }

  // Reads from the "<" at pos_ and moves pos_ only on success; false means that the text ended
  // before the tag did. The name stops at the first character that is no letter or digit, so "<!"
  // gives an empty name, which NextTag passes over.
  bool ReadTag(Tag* tag) {
    size_t i = pos_ + 1;
    auto more = [&] { return i < html_.size(); };
    if (more() && html_[i] == '/') tag->name += html_[i++];
    while (more() && std::isalnum(static_cast<unsigned char>(html_[i]))) {
      tag->name += Lower(html_[i++]);
    }
    while (more() && html_[i] != '>') {
      if (std::isspace(static_cast<unsigned char>(html_[i])) || html_[i] == '/') {
        ++i;
        continue;
      }
      std::string name;
      // A stray "=" gives an empty name here but is consumed below, so the outer loop advances
      // each time round.
      while (more() && !std::isspace(static_cast<unsigned char>(html_[i])) && html_[i] != '=' &&
             html_[i] != '>') {
        name += Lower(html_[i++]);
      }
      std::string value;
      if (more() && html_[i] == '=') {
        ++i;
        if (more() && (html_[i] == '"' || html_[i] == '\'')) {
          char quote = html_[i++];
          // A quoted value runs to the next quote of the same kind and may therefore hold ">",
          // blanks and line breaks.
          size_t end = html_.find(quote, i);
          if (end == std::string_view::npos) return false;
          value = html_.substr(i, end - i);
          i = end + 1;
        } else {
          while (more() && !std::isspace(static_cast<unsigned char>(html_[i])) && html_[i] != '>') {
            value += html_[i++];
          }
        }
      }
      // A repeated attribute keeps its last value; one without "=" is stored with an empty value.
      tag->attributes[name] = value;
    }
    if (!more()) return false;
    pos_ = i + 1;
    return true;
  }

  // The text from pos_ to the end tag (its name in lower case), with character references
  // decoded and any inner tags left out; pos_ moves past the end tag.
  bool ReadTextUntil(std::string_view endTag, std::string* text) {
    // Pieces between inner tags are joined first and decoded last, so a "&lt;" in the text cannot
    // be taken for a tag. "W<B>3</B> C" gives "W3 C".
    std::string raw;
    size_t i = pos_;
    while (i < html_.size()) {
      size_t lt = html_.find('<', i);
      if (lt == std::string_view::npos) return false;
      raw += html_.substr(i, lt - i);
      size_t gt = html_.find('>', lt);
      if (gt == std::string_view::npos) return false;
      if (StartsWithNoCase(html_.substr(lt), endTag)) {
        pos_ = gt + 1;
        *text = CollapseSpace(DecodeReferences(raw));
        return true;
      }
      i = gt + 1;
    }
    return false;
  }

  // UTF-8 text to the code page, checked against what the tables can hold.
  bool StorableText(const std::string& utf8, const char* what, int line, std::string* out) {
    std::string ansi;
    std::string unmapped;
    // The converter fails in two ways: with the offending character in unmapped, or with unmapped
    // empty when the input is not valid UTF-8.
    if (!platform::Utf8ToAnsi(utf8, &ansi, &unmapped)) {
      if (unmapped.empty()) return Fail(line, std::string("the ") + what + " is not UTF-8.");
      return Fail(line, std::string("the ") + what + " holds the character " +
                            CodePointName(unmapped) +
                            ", which has no place in the Windows character set (code page 1252).");
    }
    // Measured after the conversion, since the columns hold code page characters: an "é" is two
    // bytes in UTF-8 but one here.
    if (ansi.size() > kLongestBookmarkText) {
      return Fail(line, std::string("the ") + what + " is longer than 99 characters (" +
                            std::to_string(ansi.size()) + ").");
    }
    // The loop variable is unsigned so that accented letters do not compare as negative and fall
    // below 0x20.
    for (unsigned char c : ansi) {
      if (c < 0x20 || c == 0x7F) {
        return Fail(line, std::string("the ") + what + " holds a control character.");
      }
      // The import puts its texts between "^" marks in the engine's expressions, so one inside
      // would end the text early.
      if (c == '^') {
        return Fail(line, std::string("the ") + what +
                              " holds the character ^, which the address book cannot store.");
      }
    }
    *out = std::move(ansi);
    return true;
  }

  // A link of another kind is counted and passed over, not refused, and its title goes unchecked.
  // A link without href has an empty address text, matches no prefix and is counted the same way.
  bool AddLink(const Tag& tag, const std::string& title, int line) {
    auto href = tag.attributes.find("href");
    std::string link = href == tag.attributes.end()
                           ? std::string()
                           : CollapseSpace(DecodeReferences(href->second));
    Bookmark bookmark;
    std::string address;
    bookmark.internetType = InternetTypeOfLink(link, &address);
    if (bookmark.internetType == 0) {
      ++out_->otherKinds;
      return true;
    }
    if (!StorableText(address, "address", line, &bookmark.address)) return false;
    if (!StorableText(title.empty() ? address : title, "title", line, &bookmark.description)) {
      return false;
    }
    bookmark.folder = folders_.empty() ? std::string() : folders_.back();
    bookmark.line = line;
    out_->bookmarks.push_back(std::move(bookmark));
    return true;
  }

  std::string_view html_;
  BookmarkReading* out_;
  std::string* problem_ = nullptr;
  size_t pos_ = 0;
  // How far LineAt has counted; line_ is the line at this position.
  size_t counted_ = 0;
  int line_ = 1;
  std::vector<std::string> folders_;  // the folder of each open list; "" at the top
  bool folderPending_ = false;        // a folder name waits for its list
  std::string pendingFolder_;
  // The line of the heading, as its name is checked only when the list begins.
  int folderLine_ = 0;
};

struct LinkKind {
  std::string_view prefix;
  int internetType;
  bool prefixKept;  // the address book keeps the whole link, not the part after the prefix
};

constexpr LinkKind kLinkKinds[] = {
    {"http://", 1, true}, {"https://", 1, true}, {"gopher://", 2, true},
    {"mailto:", 3, false}, {"news:", 4, false}, {"ftp://", 5, true},
};

// Converts to UTF-8 first and then escapes byte by byte; bytes of multi-byte characters are all
// 0x80 or above and cannot match a case.
std::string EscapeHtml(const std::string& ansi) {
  std::string out;
  for (char c : platform::AnsiToUtf8(ansi)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace

int InternetTypeOfLink(std::string_view link, std::string* address) {
  for (const LinkKind& kind : kLinkKinds) {
    if (!StartsWithNoCase(link, kind.prefix)) continue;
    // "mailto: ann@example.org": the address does not begin with the blank; nor, where the
    // scheme is taken off, with the scheme again (written back it would lose it).
    std::string_view rest = link.substr(kind.prefix.size());
    // "mailto:mailto: ann" leaves "mailto: ann", then " ann", then "ann", where the loop stops.
    for (bool again = true; again;) {
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      again = !kind.prefixKept && StartsWithNoCase(rest, kind.prefix);
      if (again) rest.remove_prefix(kind.prefix.size());
    }
    // A scheme with nothing after it is no usable link; the search goes on and ends in 0, with
    // *address untouched.
    if (rest.empty()) continue;
    *address = std::string(kind.prefixKept ? link : rest);
    return kind.internetType;
  }
  return 0;
}

std::string LinkOfAddress(int internetType, const std::string& address) {
  std::string ignored;
  if (InternetTypeOfLink(address, &ignored) == internetType) return address;
  for (const LinkKind& kind : kLinkKinds) {
    if (kind.internetType == internetType) return std::string(kind.prefix) + address;
  }
  return address;
}

bool ParseBookmarks(std::string_view html, BookmarkReading* out, std::string* problem) {
  // Filled apart and moved out only on success, so a refused text leaves *out as it was.
  BookmarkReading reading;
  if (!BookmarkParser(html, &reading).Run(problem)) return false;
  *out = std::move(reading);
  return true;
}

bool ReadBookmarkFile(const std::string& path, BookmarkReading* out, std::string* problem) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    *problem = path + " cannot be read: " + ec.message() + ".";
    return false;
  }
  if (size > kLargestBookmarkFile) {
    *problem = path + " is too large for a bookmark file (" + std::to_string(size >> 20) +
               " MB; at most " + std::to_string(kLargestBookmarkFile >> 20) + " MB).";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string html(static_cast<size_t>(size), '\0');
  // Asks for exactly the size measured above; a file that did not open or has since become shorter
  // fails here. Binary mode keeps the byte count equal to the file size.
  if (!in.read(html.data(), static_cast<std::streamsize>(size))) {
    *problem = path + " cannot be read.";
    return false;
  }
  std::string why;
  if (!ParseBookmarks(html, out, &why)) {
    *problem = path + ", " + why;
    return false;
  }
  return true;
}

std::string BookmarkFileText(const std::vector<Bookmark>& bookmarks) {
  std::vector<std::string> folders;
  for (const Bookmark& b : bookmarks) {
    bool known = false;
    // "Work" and "WORK" become one folder under the spelling met first, in line with the import,
    // which finds user types without regard to case.
    for (const std::string& f : folders) known = known || EqualsNoCase(f, b.folder);
    if (!known) folders.push_back(b.folder);
  }
  std::string html =
      std::string(kDoctype) +
      "\n<!-- Written by WISP, the Internet address book. -->\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
      "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
  for (const std::string& folder : folders) {
    std::string indent = "    ";
    // Bookmarks without a folder go straight into the outer list, where reading them back gives an
    // empty folder again.
    if (!folder.empty()) {
      html += "    <DT><H3>" + EscapeHtml(folder) + "</H3>\n    <DL><p>\n";
      indent += "    ";
    }
    for (const Bookmark& b : bookmarks) {
      if (!EqualsNoCase(b.folder, folder)) continue;
      html += indent + "<DT><A HREF=\"" + EscapeHtml(LinkOfAddress(b.internetType, b.address)) +
              "\">" + EscapeHtml(b.description) + "</A>\n";
    }
    if (!folder.empty()) html += "    </DL><p>\n";
  }
  html += "</DL><p>\n";
  return html;
}

bool WriteBookmarkFile(const std::string& path, const std::vector<Bookmark>& bookmarks,
                       std::string* problem) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string text = BookmarkFileText(bookmarks);
  // The flush is checked too, because buffered output may fail only when it reaches the disk.
  if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
    *problem = path + " cannot be written.";
    return false;
  }
  return true;
}

}  // namespace mailbox
