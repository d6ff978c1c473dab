// ByteSum8 and PackCommandFrame: the checksum and the frame layout with its bounds.
#include "CommandFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pins down the byte checksum and the command frame built with it. ByteSum8 adds bytes and keeps
// the low eight bits: 0xFF + 0x02 = 0x101 gives 1, and an empty or null input gives 0.
// PackCommandFrame takes the buffer's capacity through its size argument and puts the frame's
// length there on success. The tests fill buffers with 0xCC first, so that a byte written out of
// place shows up.
TEST(ByteSum8, sums_bytes_modulo_256) {
    const BYTE bytes[] = {0x01, 0x02, 0x03, 0xFF, 0x02};
    EXPECT_EQ(ByteSum8(bytes, 3), 6);
    EXPECT_EQ(ByteSum8(bytes + 3, 2), 1);
    EXPECT_EQ(ByteSum8(bytes, 0), 0);
    EXPECT_EQ(ByteSum8(NULL, 4), 0);
}

TEST(PackCommandFrame, writes_start_length_group_command_data_and_checksum) {
    const BYTE data[] = {0x10, 0x20};
    BYTE out[8];
    memset(out, 0xCC, sizeof out);
    int size = 7;
    ASSERT_EQ(PackCommandFrame(out, &size, 1, 2, data, 2), TRUE);
    EXPECT_EQ(size, 7);
    // The length byte counts group, command and data: 1 + 1 + 2 = 4. The checksum covers
    // everything after the start byte: 04 + 01 + 02 + 10 + 20 = 0x37. The last 0xCC shows that
    // nothing is written past the frame.
    const std::vector<BYTE> expected = {0xF0, 0x04, 0x01, 0x02, 0x10, 0x20, 0x37, 0xCC};
    EXPECT_EQ(std::vector<BYTE>(out, out + 8), expected);

    // The second form takes the length first and writes the same.
    BYTE again[8];
    memset(again, 0xCC, sizeof again);
    // The capacity is one more than needed this time, so the 7 checked below must have been
    // written by the call.
    size = 8;
    ASSERT_EQ(PackCommandFrame(again, &size, 1, 2, 2, data), TRUE);
    EXPECT_EQ(size, 7);
    EXPECT_EQ(std::vector<BYTE>(again, again + 8), expected);
}

TEST(PackCommandFrame, frames_at_the_length_limits) {
    struct Case {
        int dataLength;
        // Data length plus 2 for group and command; 253 is the largest length that still fits,
        // giving 255.
        BYTE lengthByte;
    } cases[] = {{0, 0x02}, {1, 0x03}, {253, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataLength);
        // At least one element is kept, so that data() is not null in the case with length 0.
        std::vector<BYTE> data(c.dataLength > 0 ? c.dataLength : 1, 0x01);
        std::vector<BYTE> out(c.dataLength + 5, 0xCC);
        int size = c.dataLength + 5;
        ASSERT_EQ(PackCommandFrame(out.data(), &size, 0x80, 0x7F, data.data(), c.dataLength), TRUE);
        EXPECT_EQ(size, c.dataLength + 5);
        EXPECT_EQ(out[0], 0xF0);
        EXPECT_EQ(out[1], c.lengthByte);
        EXPECT_EQ(out[2], 0x80);
        EXPECT_EQ(out[3], 0x7F);
        // Every data byte is 1, so the data adds its own count to the sum. For 253 bytes: 255 +
        // 128 + 127 + 253 = 763, which is 251 modulo 256.
        EXPECT_EQ(out.back(), static_cast<BYTE>(c.lengthByte + 0x80 + 0x7F + c.dataLength));
    }
}

TEST(PackCommandFrame, refuses_without_writing_anything) {
    const BYTE data[300] = {};
    struct Case {
        const char* what;
        bool nullOut;
        bool nullData;
        int dataLength;
        int size;
    } cases[] = {
        {"buffer one byte short", false, false, 2, 6},      {"negative length", false, false, -1, 300},
        {"length byte would wrap", false, false, 254, 300}, {"above one byte", false, false, 256, 300},
        {"no data for a length", false, true, 2, 300},      {"no buffer", true, false, 2, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BYTE out[300];
        memset(out, 0xCC, sizeof out);
        int size = c.size;
        EXPECT_EQ(
            PackCommandFrame(c.nullOut ? NULL : out, &size, 1, 2, c.nullData ? NULL : data, c.dataLength),
            FALSE);
        // A refusal leaves the caller's size as it was, so it cannot be read as the length of a
        // frame.
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(std::vector<BYTE>(out, out + sizeof out), std::vector<BYTE>(sizeof out, 0xCC));
    }
    EXPECT_EQ(PackCommandFrame(NULL, NULL, 1, 2, data, 0), FALSE);
}

} // namespace
