// Printing into a PDF file (K8_PRINT_TO), read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi.h"
#include "run_command.h"
#include "temp_dir.h"
#include "platform/printing.h"

using namespace platform;
using k8test::RunCommand;

namespace {

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("K8_PRINT_TO", pdf_.c_str(), 1); }
  void TearDown() override { unsetenv("K8_PRINT_TO"); }
  std::string PdfText() { return RunCommand("pdftotext -layout '" + pdf_ + "' -"); }
  // Must be declared before pdf_, because members are initialised in the order of declaration and
  // pdf_ takes its path from here.
  k8test::TempDir dir_;
  std::string pdf_ = dir_.file("out.pdf");
};

TEST_F(PrintingTest, TwoPagesReachThePdfInOrder) {
  HDC dc = CreatePrinterDC();
  ASSERT_NE(dc, 0);
  DOCINFO doc;
  doc.lpszDocName = "Two pages";
  ASSERT_GT(StartDoc(dc, doc), 0);
  // A negative height asks for the character height without internal leading. At 300 dots per
  // inch, 12 points come to 12 * 300 / 72 = 50 pixels.
  HFONT font = CreateFont(-MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
                          FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  ASSERT_GT(StartPage(dc), 0);
  TextOut(dc, 0, 0, std::string("First page of the listing"));
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  RECT r{0, 100, 2000, 400};
  DrawText(dc, "Second page, drawn with DrawText", -1, &r, DT_LEFT | DT_WORDBREAK);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  std::string text = PdfText();
  size_t first = text.find("First page of the listing");
  // pdftotext ends each page with a form feed, so the first one separates the text of page one
  // from that of page two.
  size_t feed = text.find('\f');
  size_t second = text.find("Second page, drawn with DrawText");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(feed, std::string::npos) << text;
  EXPECT_LT(first, feed);
  EXPECT_GT(second, feed);
  std::string info = RunCommand("pdfinfo '" + pdf_ + "'");
  size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // Adding 6 steps over "Pages:", and atoi skips the blanks before the number.
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2);
}

TEST_F(PrintingTest, ThePrinterIsLetterAt300DotsPerInchWithAQuarterInchMargin) {
  HDC dc = CreatePrinterDC();
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2400);   // 8.5 in less two quarter inches
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3150);   // 11 in less two quarter inches
  // The whole paper including margins: 8.5 * 300 = 2550, which is 150 more than HORZRES.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2550);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  POINT offset;
  ASSERT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
  // A quarter inch at 300 dots per inch is 75 pixels on each axis.
  EXPECT_EQ(offset, (POINT{75, 75}));
  int asked = GETPRINTINGOFFSET;
  // QUERYESCSUPPORT takes the number of another escape as its input and answers whether that one
  // is supported.
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, &asked, nullptr), 1);
  EXPECT_EQ(GetPrinterName(dc), "PDF");
  EXPECT_EQ(GetPrinterPort(dc), pdf_);
  DeleteDC(dc);
}

TEST_F(PrintingTest, MetricModesPlaceTextByDistanceOnThePage) {
  HDC dc = CreatePrinterDC();
  DOCINFO doc;
  StartDoc(dc, doc);
  StartPage(dc);
  // Set after StartPage, since a new page begins in MM_TEXT. Units are tenths of a millimetre with
  // y growing upwards, so 254 is 25.4 mm or one inch to the right, and -508 is two inches down.
  SetMapMode(dc, MM_LOMETRIC);
  HFONT font = CreateFont(-42, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");  // 4.2 mm
  HGDIOBJ old = SelectObject(dc, font);
  TextOut(dc, 254, -508, std::string("Marker"));  // 1 in right, 2 in down of the printable area
  SelectObject(dc, old);
  DeleteObject(font);
  EndPage(dc);
  // The next page starts in the default mapping again.
  StartPage(dc);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  std::string boxes = RunCommand("pdftotext -bbox '" + pdf_ + "' -");
  size_t word = boxes.find(">Marker<");
  ASSERT_NE(word, std::string::npos) << boxes;
  // The -bbox output puts each word's coordinates in the tag before its text, so the search runs
  // backwards from the text to the nearest opening tag.
  size_t tag = boxes.rfind("<word", word);
  double xMin = 0;
  double yMin = 0;
  ASSERT_EQ(std::sscanf(boxes.c_str() + tag, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2);
  // In points from the paper's corner: the quarter-inch margin plus the distance.
  EXPECT_NEAR(xMin, (0.25 + 1.0) * 72, 3);
  // The expected corner is 90 points across and 162 points down; the tolerance of 3 allows for the
  // space around the glyphs.
  EXPECT_NEAR(yMin, (0.25 + 2.0) * 72, 3);
}

TEST_F(PrintingTest, AbortDocLeavesNoOutputAndPagesNeedADocument) {
  HDC dc = CreatePrinterDC();
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  DOCINFO doc;
  ASSERT_GT(StartDoc(dc, doc), 0);
  // Only one document can be open on a device context, so a second StartDoc fails and the first
  // stays usable.
  EXPECT_EQ(StartDoc(dc, doc), SP_ERROR);
  StartPage(dc);
  TextOut(dc, 0, 0, std::string("never printed"));
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  // AbortDoc has already closed the document, so there is none left to end.
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  DeleteDC(dc);
}

// The abort procedure is a plain function and can carry no state, so the test steers it through
// this global.
bool g_abortAnswer = true;
bool TestAbortProc(HDC, int) { return g_abortAnswer; }

TEST_F(PrintingTest, QueryAbortAsksTheAbortProcedure) {
  HDC dc = CreatePrinterDC();
  EXPECT_TRUE(QueryAbort(dc, 0)) << "no procedure: go on";
  SetAbortProc(dc, TestAbortProc);
  g_abortAnswer = false;
  EXPECT_FALSE(QueryAbort(dc, 0));
  g_abortAnswer = true;
  EXPECT_TRUE(QueryAbort(dc, 0));
  DeleteDC(dc);
}

TEST_F(PrintingTest, PrintDialogAnswersForThePdfSettingAndThroughItsHook) {
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC | PD_PAGENUMS;
  pd.nMinPage = 1;
  pd.nMaxPage = 0xFFFE;
  pd.nFromPage = 3;
  pd.nToPage = 4;
  // With printing set to a PDF and no hook, PrintDlg answers by itself. It drops the requested
  // pages 3 to 4, clears PD_PAGENUMS and widens the range to nMinPage and nMaxPage. PD_RETURNDC
  // makes it hand over a device context that the caller must delete.
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_NE(pd.hDC, 0);
  EXPECT_FALSE(pd.Flags & PD_PAGENUMS) << "all pages";
  EXPECT_EQ(pd.nFromPage, 1);
  EXPECT_EQ(pd.nToPage, 0xFFFE);
  DeleteDC(pd.hDC);
  SetPrintDialogHook([](PRINTDLG* request) {
    request->Flags |= PD_PAGENUMS;
    request->nFromPage = 3;
    request->nToPage = 4;
    return true;
  });
  PRINTDLG ranged;
  ranged.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&ranged));
  EXPECT_TRUE(ranged.Flags & PD_PAGENUMS);
  EXPECT_EQ(ranged.nFromPage, 3);
  EXPECT_EQ(ranged.nToPage, 4);
  DeleteDC(ranged.hDC);
  // A hook that answers false acts as Cancel: PrintDlg fails and hands out no device context, so
  // there is nothing to delete.
  SetPrintDialogHook([](PRINTDLG*) { return false; });
  PRINTDLG cancelled;
  cancelled.Flags = PD_RETURNDC;
  EXPECT_FALSE(PrintDlg(&cancelled));
  EXPECT_EQ(cancelled.hDC, 0);
  // The hook is process-wide and TearDown does not clear it, so it is removed here.
  SetPrintDialogHook(nullptr);
}

}  // namespace
