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

#ifdef __cplusplus
}
#endif

#endif /* K8LIB200_H */
