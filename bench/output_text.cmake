# SPDX-License-Identifier: MIT
# Writes OUTPUT, a C header that holds the bytes of INPUT as one string,
# OUTPUT_TEXT: cmake -D INPUT=... -D OUTPUT=... -P output_text.cmake
file(READ ${INPUT} output_hex HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" output_escaped "${output_hex}")
file(WRITE ${OUTPUT} "static const char OUTPUT_TEXT[] = \"${output_escaped}\";\n")
