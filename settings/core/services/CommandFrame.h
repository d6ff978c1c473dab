// Byte frames for the MCU link: F0, length, group, command, data, checksum.
#pragma once

#include <windows.h>

// Sum of count bytes modulo 256; 0 for no bytes.
BYTE ByteSum8(const BYTE* bytes, int count);

// Writes one frame of dataLength data bytes into out and sets *size to dataLength + 5. Writes nothing,
// leaves *size and returns FALSE when a pointer is missing, dataLength is negative or too long for the
// one-byte length field (which counts group, command and data: at most 253 data bytes), or *size is
// below dataLength + 5.
BOOL PackCommandFrame(BYTE* out, int* size, BYTE group, BYTE command, const BYTE* data, int dataLength);
BOOL PackCommandFrame(BYTE* out, int* size, BYTE group, BYTE command, int dataLength, const BYTE* data);
