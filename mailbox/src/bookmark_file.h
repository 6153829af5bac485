// Bookmark files: the HTML form every browser exports and imports ("NETSCAPE-Bookmark-file-1"):
//
//   <!DOCTYPE NETSCAPE-Bookmark-file-1>
//   <META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
//   <TITLE>Bookmarks</TITLE>
//   <H1>Bookmarks</H1>
//   <DL><p>
//       <DT><H3>Folder</H3>
//       <DL><p>
//           <DT><A HREF="http://www.w3.org/">W3 Consortium</A>
//       </DL><p>
//   </DL><p>
//
// A folder is a user type of the address book (the innermost one holds the link); the link's
// kind chooses the Internet type. The file is UTF-8; the address book's texts are code page 1252.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mailbox {

// Larger files are refused before they are read.
constexpr size_t kLargestBookmarkFile = 8 * 1024 * 1024;
// The widths of DESCRIPTIO, ADDRESS and TYPE_DESC.
constexpr size_t kLongestBookmarkText = 99;

struct Bookmark {
  std::string description;  // code page 1252, as every text below
  std::string address;      // as the address book keeps it: "mailto:" and "news:" taken off
  int internetType = 0;     // 1 to 5
  std::string folder;       // the user type; empty at the top level
  int line = 0;             // where the link starts in the file (1-based)
};

struct BookmarkReading {
  std::vector<Bookmark> bookmarks;
  int otherKinds = 0;  // links of kinds without an Internet type (file:, javascript:, ...)
};

// The Internet type of a link and the address the address book keeps for it; 0 for a link of
// another kind. http(s) World Wide Web, mailto: E-Mail, ftp: FTP, news: News Groups, gopher:
// Gopher; letter case of the scheme does not matter.
int InternetTypeOfLink(std::string_view link, std::string* address);
// The link a bookmark file gives for an address of a type (the way back).
std::string LinkOfAddress(int internetType, const std::string& address);

// Reads a bookmark file. Refuses the whole file (false, *problem saying where and why) when it is
// not a bookmark file, is too large, or holds an entry the address book cannot store: longer than
// 99 characters, with a NUL or another control character, a "^", or a character without a place
// in code page 1252.
bool ReadBookmarkFile(const std::string& path, BookmarkReading* out, std::string* problem);
bool ParseBookmarks(std::string_view html, BookmarkReading* out, std::string* problem);

// A bookmark file of the bookmarks, one folder per user type in the order of first use.
std::string BookmarkFileText(const std::vector<Bookmark>& bookmarks);
bool WriteBookmarkFile(const std::string& path, const std::vector<Bookmark>& bookmarks,
                       std::string* problem);

}  // namespace mailbox
