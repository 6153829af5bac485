/*
 * Keeps the fixed texts of the Internet types in one constant table and finds a row by its code.
 */
#include "internet_types.h"

namespace mailbox {
namespace {

// The position in the table is the code, so rows must stay in code order. Keep one %s in each
// fourth text; the program path is formatted into it.
constexpr InternetType kTypes[kInternetTypeCount + 1] = {
    {0, "", "", "", ""},
    {kWorldWideWeb, "Web", "WWW addresses are in the List Box",
     "Your WWW Browser (%s) cannot be located.  Make sure it is properly installed!",
     "Select World Wide Web Software"},
    {kGopher, "Gopher", "Gopher sites are in the List Box",
     "Your Gopher Application (%s) cannot be located.  Make sure it is properly installed!",
     "Select Gopher Client Software"},
    {kEMail, "Mail", "E-Mail addresses are in the List Box",
     "Your E-Mail Program (%s) cannot be located.  Make sure it is properly installed!",
     "Select E-Mail Software"},
    {kNewsGroups, "News", "Usenet News Groups are in the List Box",
     "Your News Reader (%s) cannot be located.  Make sure it is properly installed!",
     "Select Usenet News Group Software"},
    {kFtp, "FTP", "FTP sites are in the List Box",
     "Your FTP Client (%s) cannot be located.  Make sure it is properly installed!",
     "Select FTP Software"},
};

}  // namespace

// Code 3 gives row 3; 0, 6 or a negative code gives row 0, so the reference is valid for any
// number.
const InternetType& TypeOf(int code) {
  return kTypes[code >= 1 && code <= kInternetTypeCount ? code : 0];
}

}  // namespace mailbox
