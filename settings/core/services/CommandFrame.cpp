// Byte frames for the MCU link: F0, length, group, command, data, checksum.
#include "CommandFrame.h"

namespace {

// Lays out a frame in the caller's buffer and closes it with a sum over bytes already written, so
// the checksum must come last. Both pack overloads share one body.
const BYTE kFrameStart = 0xF0;
const int kFrameOverhead = 5;  // start, length, group, command, checksum
const int kMaxFrameData = 253; // the length byte holds dataLength + 2

} // namespace

BYTE ByteSum8(const BYTE* bytes, int count) {
    if (bytes == NULL || count <= 0)
        return 0;
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<BYTE>(sum & 0xFF);
}

BOOL PackCommandFrame(BYTE* out, int* size, BYTE group, BYTE command, const BYTE* data, int dataLength) {
    if (out == NULL || size == NULL || dataLength < 0 || dataLength > kMaxFrameData)
        return FALSE;
    if (dataLength > 0 && data == NULL)
        return FALSE;
    // *size comes in as the capacity of out and leaves as the frame length, so a caller reusing
    // the variable must set it again.
    if (*size < dataLength + kFrameOverhead)
        return FALSE;

    out[0] = kFrameStart;
    out[1] = static_cast<BYTE>(dataLength + 2);
    out[2] = group;
    out[3] = command;
    for (int i = 0; i < dataLength; ++i)
        out[4 + i] = data[i];
    // The start byte is left out of the sum: group 1, command 2 and data 5 give 3 + 1 + 2 + 5 =
    // 0B.
    out[4 + dataLength] = ByteSum8(out + 1, dataLength + 3);
    *size = dataLength + kFrameOverhead;
    return TRUE;
}

BOOL PackCommandFrame(BYTE* out, int* size, BYTE group, BYTE command, int dataLength, const BYTE* data) {
    return PackCommandFrame(out, size, group, command, data, dataLength);
}
