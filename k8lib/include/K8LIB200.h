/* K8LIB200: the companion library. Its services are bound by ordinal through the loader; the
 * ordinal of each export is given in its comment.
 * Texts handed back are length-prefixed: byte 0 is the length (at most 255), the characters
 * follow, with no terminating zero.
 */
#ifndef K8LIB200_H
#define K8LIB200_H

#include <stdint.h>

#if defined(__GNUC__)
#define K8LIB_API __attribute__((visibility("default")))
#else
#define K8LIB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the result area of K8_TEXTFORNUMBER: the length byte and up to 255 characters. */
#define K8LIB_TEXT_AREA_SIZE 256

/* The text for a number, written into the caller's 256-byte area as a length-prefixed text.
 *   1-9    why a stored date "YYYYMMDD" is not valid
 *   10-18  why a date text cannot be read through a date format
 *   21-32  month names, January to December
 *   33-39  day names, Sunday to Saturday
 *   41-52  month abbreviations in capitals, January to December
 *   55     failure of an internal linked list
 *   68-74  failures of the report item lists
 * Any other number gives a text naming the number. A nil area is left alone. */
K8LIB_API void K8_TEXTFORNUMBER(uint16_t number, unsigned char* result); /* 197 */

/* ---- Window services ----
 * Types follow the engine's ABI: windows, bitmaps, fonts and device contexts are 16-bit
 * handles of the window layer; integers are 16-bit, longs 32-bit. Results are 1 for success and
 * 0 for failure (an argument that is not a live window of the right kind) unless stated. */
typedef uint16_t K8LIB_HANDLE;

/* Placement flags of K8_PAINTBUTTONBITMAP; 0 puts the bitmap at the face's top-left corner. */
#define K8LIB_CENTER_HORIZONTALLY 1
#define K8LIB_CENTER_VERTICALLY 2
#define K8LIB_CENTERED (K8LIB_CENTER_HORIZONTALLY | K8LIB_CENTER_VERTICALLY)

/* Paints the bitmap over the button's face through the raster operation (SRCCOPY 0x00CC0020
 * copies), placed by the flags above, clipped to the face. The bitmap stays the caller's.
 * The address book passes (button, bitmap, 3, SRCCOPY). */
K8LIB_API int16_t K8_PAINTBUTTONBITMAP(K8LIB_HANDLE button, K8LIB_HANDLE bitmap,
                                       int32_t placement, uint32_t rop); /* 23 */

/* Asks the window to close as its close box does: posts WM_CLOSE, so the window's own close
 * handling runs once the caller's message handling has returned. */
K8LIB_API int16_t K8_CLOSEWINDOW(K8LIB_HANDLE window); /* 42 */

/* Opens the help file at a topic: command HELP_KEY (0x0101) or HELP_PARTIALKEY (0x0105) with a
 * keyword, HELP_CONTENTS (3) with nil, HELP_QUIT (2). 1 when the help window shows the topic,
 * 0 when the help file has no pages or no GUI runs. */
K8LIB_API int16_t K8_SHOWHELP(const char* helpFile, uint16_t command,
                              const char* keyword); /* 43 */

/* Sets a check box's or radio button's check: 0 not checked, 1 checked, 2 indeterminate. */
K8LIB_API int16_t K8_SETBUTTONCHECK(K8LIB_HANDLE button, int16_t check); /* 47 */

/* Selects the characters from start to end of an edit control; end -1 is the end of the text,
 * so (0, -1) selects the whole text. The focus is left where it is. */
K8LIB_API int16_t K8_SETEDITSELECTION(K8LIB_HANDLE edit, int16_t start,
                                      int16_t end); /* 50 */

/* Empties a list box (also a combo box's list). */
K8LIB_API int16_t K8_CLEARLIST(K8LIB_HANDLE listBox); /* 61 */

/* A font (width 0: the face's own proportions): height < 0 a character height, > 0 a cell
 * height; weight 400 normal, 700 bold; italic, underline and strike-out on when non-zero;
 * then the character set, output precision, clipping precision, pitch and family and the face
 * name, as CreateFont takes them. The address book passes (-11 or -13, 400 or 700, 0 or 255, 0,
 * 0, 0, 3, 2, 34, "Arial"). Returns the font handle, which the caller deletes, or 0. */
K8LIB_API K8LIB_HANDLE K8_CREATEFONT(int16_t height, int16_t weight, int16_t italic,
                                     int16_t underline, int16_t strikeOut, int16_t charSet,
                                     int16_t outPrecision, int16_t clipPrecision,
                                     int16_t pitchAndFamily, const char* face); /* 103 */

/* Runs the button's command as a click does: the button's parent receives WM_COMMAND with the
 * button's id and BN_CLICKED. This also happens for a disabled button (a menu command may stand
 * for it); the button's check state is not changed. reserved: 0. */
K8LIB_API int16_t K8_RUNBUTTONCOMMAND(K8LIB_HANDLE button, int32_t reserved); /* 109 */

/* Band styles of K8_DRAWBAND. */
#define K8LIB_BAND_RAISED 1
#define K8LIB_BAND_SUNKEN 2

/* Draws a three-dimensional band (a tool bar's background) across the top of the window's
 * client area into the device context: height pixels high, filled with the button face colour,
 * a light edge above and a dark edge below (swapped for a sunken band), and a black line under
 * it. The edge colours are the system's, or those set up by K8_BEGINDECORATION for the window.
 * The address book passes (window, paint context, 1, 30). */
K8LIB_API int16_t K8_DRAWBAND(K8LIB_HANDLE window, K8LIB_HANDLE dc, int16_t style,
                              int16_t height); /* 113 */

/* Sets up the window's decorations: from now on its bands' light edge is the face colour
 * lightened, and the dark edge the face colour darkened, by shade percent (1 to 100). Calling
 * it again replaces the setting. The address book passes (window, 20). */
K8LIB_API int16_t K8_BEGINDECORATION(K8LIB_HANDLE window, int16_t shade); /* 120 */

/* Undoes K8_BEGINDECORATION: the window's bands take the system colours again. 0 when the
 * window had no set-up. */
K8LIB_API int16_t K8_ENDDECORATION(K8LIB_HANDLE window); /* 122 */

#ifdef __cplusplus
}
#endif

#endif /* K8LIB200_H */
