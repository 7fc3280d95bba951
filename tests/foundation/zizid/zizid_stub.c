/* A stand-in for the optional message library ZIZID32.DLL, built for the tests next to the
 * foundation test program. It has a text for code 4242 only ("Library text for " and the
 * context, checking that the fixed argument is 1); every other code gets an empty answer.
 * getversion answers the number in KVTEST_ZIZID_VERSION, 1 when it is not set. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

uint32_t getversion(void) {
  const char* value = getenv("KVTEST_ZIZID_VERSION");
  return value != NULL ? (uint32_t)strtoul(value, NULL, 10) : 1u;
}

void errText(int32_t code, const unsigned char* context, uint16_t one, unsigned char* result) {
  static const char prefix[] = "Library text for ";
  size_t length = sizeof prefix - 1;
  if (code != 4242 || one != 1) return;
  memcpy(result + 1, prefix, length);
  if (length + context[0] > 255) return;
  memcpy(result + 1 + length, context + 1, context[0]);
  result[0] = (unsigned char)(length + context[0]);
}
