// The ordinal table the loader reads: one row per export, (ordinal, export name).
#include <cstddef>

#include "platform/module.h"

namespace {

constexpr K8OrdinalEntry kOrdinals[] = {
    {23, "K8_PAINTBUTTONBITMAP"},
    {42, "K8_CLOSEWINDOW"},
    {43, "K8_SHOWHELP"},
    {47, "K8_SETBUTTONCHECK"},
    {50, "K8_SETEDITSELECTION"},
    {61, "K8_CLEARLIST"},
    {103, "K8_CREATEFONT"},
    {109, "K8_RUNBUTTONCOMMAND"},
    {113, "K8_DRAWBAND"},
    {120, "K8_BEGINDECORATION"},
    {122, "K8_ENDDECORATION"},
    {197, "K8_TEXTFORNUMBER"},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const K8OrdinalEntry* K8OrdinalTable(
    size_t* count) {
  if (count) *count = sizeof(kOrdinals) / sizeof(kOrdinals[0]);
  return kOrdinals;
}
