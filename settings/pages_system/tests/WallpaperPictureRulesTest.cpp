// The card picture rules: the extension of a path and the header checks of a wallpaper picture.
#include "WallpaperPictureRules.h"

#include "qmr/testing/PictureBytes.h"
#include "qmr/testing/TempDevice.h"

#include "qmr/debuglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using qmr::testing::BitFields;
using qmr::testing::BmpBitFieldsBytes;
using qmr::testing::BmpBytes;
using qmr::testing::BmpRows;
using qmr::testing::PngBytes;
using qmr::testing::PngSignature;

// The extension comes back as it is written, so PNG stays in capitals and a rule that uses it has
// to ignore case itself. The cut is made at the last dot whatever follows it. A path without a
// dot, or with nothing behind the dot, gives an empty string.
TEST(GetFileExtension, is_the_text_after_the_last_dot_of_the_whole_path) {
    const struct {
        const WCHAR* path;
        const WCHAR* extension;
    } cases[] = {
        {L"\\Storagecard\\Pictures\\Sunset.bmp", L"bmp"},
        {L"\\Storagecard\\SUNSET.PNG", L"PNG"},
        {L"\\Storagecard\\Sunset.old.png", L"png"},
        {L"\\Storagecard\\My.Pictures\\Sunset", L"Pictures\\Sunset"}, // the only dot is in a folder name
        {L"\\Storagecard\\Sunset", L""},
        {L"\\Storagecard\\Sunset.", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCWSTR>(GetFileExtension(c.path)), c.extension) << c.path;
    // A null path counts as one without an extension.
    EXPECT_STREQ(static_cast<LPCWSTR>(GetFileExtension(nullptr)), L"");
}

// A copy of bytes with the one at `at` changed.
std::string Flipped(std::string bytes, size_t at) {
    // The mask is not zero, so the byte changes whatever it held. `at` must lie inside the string.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

// Overwrites four bytes of a copy, lowest byte first as BMP headers store their numbers: 0x0F00
// becomes 00 0F 00 00. The length stays the same, so at + 4 must not pass the end.
std::string WithLe32(std::string bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return bytes;
}

// Extension and content have to agree: PngInside.bmp and BmpInside.png hold whole 800x480 pictures
// and fail on the mismatch alone.
TEST(IsWallpaperImage, takes_800x480_bottom_up_16_or_24_bit_bmps_and_signed_pngs_only) {
    qmr::testing::TempDevice device;
    const uint32_t rgb = 0x3C7AD8;
    const std::string bmp = BmpBytes(800, 480, rgb);
    const std::string png = PngBytes(800, 480, rgb);
    // The three colour masks follow the 54 bytes of file and info header, at 54, 58 and 62.
    // Fields444.bmp replaces just these, so its size and rows stay valid and only the masks can
    // refuse it.
    const std::string fields565 = BmpBitFieldsBytes(800, 480, rgb, BitFields::Rgb565);
    // IEND carries no data, so it takes 12 bytes: length, type and checksum, four each.
    const size_t pngEnd = png.size() - 12; // where the IEND chunk begins
    // With 54 header bytes and 480 rows of 2400 bytes, the 24-bit BMP has 1,152,054 bytes. A pixel
    // offset of 60, written at byte 10, leaves the last row 6 bytes short, and an offset of 40
    // points into the header. Byte 30 holds the compression, where 1 means run-length encoding.
    const struct {
        const char* name;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"Sunset.bmp", BmpBytes(800, 480, rgb), true},
        {"SUNSET2.BMP", BmpBytes(800, 480, rgb), true},
        {"Sunset16.Bmp", BmpBytes(800, 480, rgb, 16), true},
        {"Deep32.bmp", BmpBytes(800, 480, rgb, 32), false},
        {"TopDown.bmp", BmpBytes(800, 480, rgb, 24, BmpRows::TopDown), false},
        {"Tall.bmp", BmpBytes(800, 600, rgb), false},
        {"Narrow.bmp", BmpBytes(640, 480, rgb), false},
        {"Swapped.bmp", BmpBytes(480, 800, rgb), false},
        {"Cut.bmp", BmpBytes(800, 480, rgb).substr(0, 40), false},
        {"Meadow.png", PngBytes(800, 480, rgb), true},
        {"MEADOW2.Png", PngBytes(800, 480, rgb), true},
        {"Small.png", PngBytes(320, 240, rgb), false},
        {"NoSignature.png", PngBytes(800, 480, rgb, PngSignature::Missing), false},
        {"PngInside.bmp", PngBytes(800, 480, rgb), false},
        {"BmpInside.png", BmpBytes(800, 480, rgb), false},
        {"Sunset.jpg", BmpBytes(800, 480, rgb), false},
        {"Cut.png", PngBytes(800, 480, rgb).substr(0, 20), false},
        // Only whole pictures: every pixel row of a BMP, every chunk of a PNG with its checksum.
        {"Fields565.bmp", fields565, true},
        {"Fields555.bmp", BmpBitFieldsBytes(800, 480, rgb, BitFields::Rgb555), true},
        {"Fields444.bmp", WithLe32(WithLe32(WithLe32(fields565, 54, 0x0F00), 58, 0x00F0), 62, 0x000F), false},
        {"FieldsCut.bmp", fields565.substr(0, fields565.size() - 1), false},
        {"Rle.bmp", WithLe32(bmp, 30, 1), false},
        {"HeaderOnly.bmp", bmp.substr(0, 54), false},
        {"CutShort.bmp", bmp.substr(0, bmp.size() - 1), false},
        {"OffsetPastPixels.bmp", WithLe32(bmp, 10, 60), false},
        {"OffsetInsideHeader.bmp", WithLe32(bmp, 10, 40), false},
        {"Trailing.bmp", bmp + std::string(16, '\0'), true},
        {"HeaderOnly.png", png.substr(0, 33), false},
        {"CutShort.png", png.substr(0, png.size() - 1), false},
        {"NoEnd.png", png.substr(0, pngEnd), false},
        {"BadChecksum.png", Flipped(png, pngEnd - 100), false},
    };
    for (const auto& c : cases) {
        device.writeFile(std::string("Storagecard/") + c.name, c.bytes);
        // Widening character by character is enough because the names are plain ASCII.
        const std::wstring path = L"\\Storagecard\\" + std::wstring(c.name, c.name + strlen(c.name));
        EXPECT_EQ(IsWallpaperImage(path.c_str()), c.passes) << c.name;
    }
    EXPECT_FALSE(IsWallpaperImage(L"\\Storagecard\\Missing.bmp"));
    // The folder exists and its name ends in bmp, so existence and extension together must not be
    // enough.
    device.makeDir("Storagecard/Folder.bmp");
    EXPECT_FALSE(IsWallpaperImage(L"\\Storagecard\\Folder.bmp"));
}

TEST(IsWallpaperImage, refuses_a_file_larger_than_an_800x480_picture_of_its_format_unread) {
    qmr::testing::TempDevice device;
    // Valid headers in front of a sparse file: nothing is written beyond them.
    const struct {
        const char* name;
        std::string head;
        uintmax_t size;
    } cases[] = {
        {"Giant.bmp", BmpBytes(800, 480, 0x123456).substr(0, 54), uintmax_t(1) << 30},
        {"Big.bmp", BmpBytes(800, 480, 0x123456).substr(0, 54), 20'000'000},
        {"Giant.png", PngBytes(800, 480, 0x123456).substr(0, 33), uintmax_t(1) << 30},
    };
    for (const auto& c : cases) {
        device.writeFile(std::string("Storagecard/") + c.name, c.head);
        // The zero bytes added here make both BMPs long enough for all their rows, and trailing
        // bytes are allowed, so only the size limit can refuse them.
        std::filesystem::resize_file(device.fs() / "Storagecard" / c.name, c.size);
        // A false result alone would not prove the reason, since Giant.png has no valid chunks
        // after its header. With the log emptied first, the message found below belongs to this
        // file.
        qmr::debuglog::Clear();
        const std::wstring path = L"\\Storagecard\\" + std::wstring(c.name, c.name + strlen(c.name));
        EXPECT_FALSE(IsWallpaperImage(path.c_str())) << c.name;
        const auto lines = qmr::debuglog::Entries();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring& l) {
            return l.find(L"picture too large") != std::wstring::npos;
        })) << c.name;
    }
    // The largest of each format: 24-bit pixels after the largest headers; a PNG of 16-bit RGBA rows stored
    // uncompressed (3,072,480 bytes before its chunks) fits.
    EXPECT_EQ(MaxWallpaperFileSize(L"BMP"), 14u + 124u + 12u + 1024u + 800u * 3u * 480u);
    // The lower bound is 480 rows of one filter byte and 800 pixels of 8 bytes, plus 4096 bytes
    // for chunks: 3,076,576.
    EXPECT_GT(MaxWallpaperFileSize(L"png"), 480u * (1u + 800u * 8u) + 4096u);
    EXPECT_LT(MaxWallpaperFileSize(L"png"), 16u << 20); // what the host reads at most
    // A format that is no wallpaper format has the limit 0.
    EXPECT_EQ(MaxWallpaperFileSize(L"jpg"), 0u);
}

// No path stands behind these bytes, so the extension is passed separately, without its dot and in
// either case.
TEST(IsWallpaperPicture, applies_the_same_rules_to_bytes) {
    const std::string bmp = BmpBytes(800, 480, 0x3C7AD8, 16);
    const std::string png = PngBytes(800, 480, 0x3C7AD8);
    auto check = [](const std::string& bytes, const WCHAR* extension) {
        return IsWallpaperPicture(reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<DWORD>(bytes.size()), extension);
    };
    EXPECT_TRUE(check(bmp, L"bmp"));
    EXPECT_TRUE(check(png, L"PNG"));
    EXPECT_FALSE(check(bmp, L"png"));
    EXPECT_FALSE(check(png, L"bmp"));
    EXPECT_FALSE(check(bmp.substr(0, 54), L"bmp"));
    EXPECT_FALSE(check(png.substr(0, png.size() - 12), L"png"));
    EXPECT_FALSE(check(bmp, L"jpg"));
    // Null with length 0 must be refused before any header byte is read.
    EXPECT_FALSE(IsWallpaperPicture(nullptr, 0, L"bmp"));
}

} // namespace
