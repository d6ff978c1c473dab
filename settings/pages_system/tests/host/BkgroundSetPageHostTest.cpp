// The wallpaper page in the host with the built plug-in: screens, the card search, Apply and the drawn
// wallpaper.
#include <windows.h>

#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/PictureState.h>

#include "SettingHostSupport.h"
#include "qmr/files.h"
#include "qmr/frame/QSkinFile.h"
#include "qmr/render/RenderImage.h"
#include "qmr/testing/PictureBytes.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using qmr::testing::BitFields;
using qmr::testing::BmpBitFieldsBytes;
using qmr::testing::BmpBytes;
using qmr::testing::PngBytes;

// The six thumbnails have consecutive ids, 1820 to 1825, so place p is kFirstPic + p. Screen() and
// the taps in the tests depend on that.
constexpr UINT kFirstPic = 1820, kFrame = 1840, kPrev = 1816, kNext = 1817, kSet = 1818;
// Centre() masks its pixel to 24 bits, so this value can never equal a colour that was read from a
// bitmap.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Built-in wallpaper i is drawn in BuiltinColour(i); card pictures get colours of their own.
uint32_t BuiltinColour(int i) {
    // Index 0 gives 0x102030 and index 6 gives 0x70E150. The product stays within 24 bits up to
    // index 14 (0xF1E2D0). From index 15 on it would carry into the top byte, which Centre()
    // drops, and no comparison would match.
    return 0x102030u * static_cast<uint32_t>(i + 1);
}
constexpr uint32_t kMeadow = 0x4C9A3A, kSunset = 0xD87A3C, kOldKept = 0x8040C0;

// Packs count plain pictures under the names "0", "1" and so on, so a picture's name is its
// wallpaper index. A failed Pack is reported with EXPECT, because gtest's ASSERT macros cannot be
// used in a function that returns a value.
std::string Skin(int count, int width, int height) {
    std::vector<std::pair<std::string, std::string>> images;
    for (int i = 0; i < count; ++i)
        images.emplace_back(std::to_string(i), BmpBytes(width, height, BuiltinColour(i)));
    std::string out, why;
    EXPECT_TRUE(qmr::frame::QSkinFile::Pack(images, out, why)) << why;
    return out;
}

// Widens char by char without decoding, which is right for ASCII text only. The callers pass plain
// letters and an extension; the test with bytes above 0x7F spells out its wide names instead.
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// A device with the plug-in, the setting and common parsers, "SavePath.dll", the page's skin, count built-in
// wallpapers, the flash folders, the card's profile and (unless told) the wallpaper key; an empty card.
class WallpaperRig : public settingtest::SettingHost {
public:
    // Builds the device's files and registry before anything is loaded. A test can still add or
    // remove files between constructing the rig and calling Open().
    explicit WallpaperRig(int builtins = 6, bool wallpaperKey = true) : SettingHost(QMR_OPTIONDECK_DLL) {
        // copy_file throws when the source is missing or the target already exists, so an
        // incomplete assembled device stops the test here.
        for (const char* name : {"SavePath.dll", "SettingBkground.QSkin", "SettingLang.lng"})
            std::filesystem::copy_file(std::filesystem::path(QMR_ASSEMBLED_DEVICE_DIR) / "fs" / "Windows" /
                                           name,
                                       device.fs() / "Windows" / name);
        // With 0 built-ins neither skin file exists at all, which differs from a skin with no
        // pictures in it. Both skins get the same count and colours, so index i means the same
        // wallpaper in either; 158 x 110 is the thumbnail size that Framed() uses.
        if (builtins > 0) {
            device.writeFile("Windows/Wallpaper.QSkin", Skin(builtins, 80, 48));
            device.writeFile("Windows/WallpaperMini.QSkin", Skin(builtins, 158, 110));
        }
        device.makeDir("NANDFlash");
        device.makeDir("QMRFlash/$QMR$");
        device.makeDir("Storagecard");
        HKEY key = nullptr;
        // EXPECT rather than ASSERT here too, since ASSERT contains a return that a constructor
        // does not allow.
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory", 0,
                                  nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const WCHAR folder[] = L"Storagecard";
        // sizeof on the array counts the terminating null, which REG_SZ data should include.
        RegSetValueExW(key, L"Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
        RegCloseKey(key);
        // The key is created without values, so StoredPath() is "" and StoredIndex() is -1 until
        // something is applied.
        if (wallpaperKey) {
            EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"HXPSoftware", 0, nullptr, 0, KEY_READ, nullptr,
                                      &key, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(key);
        }
    }

    // The plug-in in the host, switched to sub-page 13 once the search has ended.
    void Open() {
        // A failed ASSERT leaves only this function; the calling test runs on and reports its own
        // failures as well.
        ASSERT_TRUE(Load()) << error;
        Reopen();
    }
    void Reopen() {
        // Taken before the switch, because the log keeps the end lines of earlier visits. On a
        // second visit the count is 1 here and Settle waits for 2; counting after the switch could
        // already include the new search.
        const size_t searches = Count(L"ProcSreachPic end");
        std::string why;
        ASSERT_TRUE(host.Switch(13, why)) << why;
        Settle(searches + 1);
    }
    // Real time for the search thread (at most 10 s), then the loop takes what it posted.
    void Settle(size_t searchesEnded) {
        for (int i = 0; i < 1000 && Count(L"ProcSreachPic end") < searchesEnded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Tests for equality, so one search too many fails just as one that never ended does.
        ASSERT_EQ(Count(L"ProcSreachPic end"), searchesEnded) << "the picture search did not end";
        host.Turn();
    }
    // Counts log lines, not occurrences: a line that holds the piece twice adds one.
    static size_t Count(const std::wstring& piece) {
        size_t n = 0;
        for (const std::wstring& line : qmr::debuglog::Entries())
            n += line.find(piece) != std::wstring::npos ? 1 : 0;
        return n;
    }

    // The colour at the centre of each shown thumbnail's bitmap, kNone where none is drawn.
    std::vector<uint32_t> Screen() const {
        // The result has six entries whatever is shown. A control that is not shown and a control
        // without a bitmap both give kNone, so expected lists must be padded to six.
        std::vector<uint32_t> colours;
        for (UINT id = kFirstPic; id < kFirstPic + 6; ++id) {
            IQMRCtrlBase* ctrl = host.ShownCtrl(id);
            qmr::render::RenderImage* bitmap =
                ctrl != nullptr
                    ? qmr::render::RenderImage::Of(ctrl->GetCtrlState()->Of<stPictureState>().bitmap)
                    : nullptr;
            colours.push_back(bitmap != nullptr ? Centre(bitmap->Surface()) : kNone);
        }
        return colours;
    }
    RECT FrameRect() const {
        // Stays all zero when the frame is not shown, which equals none of the rectangles Framed()
        // gives.
        RECT r = {};
        if (IQMRCtrlBase* frame = host.ShownCtrl(kFrame))
            frame->GetCtrlRect(&r);
        return r;
    }

    // The wallpaper values, "" / -1 when missing.
    std::wstring StoredPath() const {
        // The buffer starts zeroed and Query is offered one character less than it holds, so the
        // text is terminated even if the stored value is not. A value that does not fit in the
        // offered size reads as "".
        WCHAR text[MAX_PATH] = {};
        return Query(L"WallPaper", REG_SZ, text, sizeof text - sizeof(WCHAR)) ? text : L"";
    }
    long StoredIndex() const {
        DWORD index = 0;
        return Query(L"WallPaperIndex", REG_DWORD, &index, sizeof index) ? static_cast<long>(index) : -1;
    }
    // "-" stands for a file that could not be read, so a missing file and an empty one compare
    // differently.
    std::string File(const std::string& relative) const { return device.readFile(relative).value_or("-"); }

private:
    static bool Query(const WCHAR* name, DWORD wantType, void* data, DWORD size) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"HXPSoftware", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        DWORD type = 0;
        // A value of another type counts as missing. RegQueryValueExW also fails when the data is
        // larger than size, and the callers then give their "missing" result.
        const bool read =
            RegQueryValueExW(key, name, nullptr, &type, static_cast<BYTE*>(data), &size) == ERROR_SUCCESS &&
            type == wantType;
        RegCloseKey(key);
        return read;
    }
    static uint32_t Centre(cairo_surface_t* surface) {
        // Cairo requires a flush before the pixel memory is read directly, or pending drawing
        // might not be in it yet.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int x = cairo_image_surface_get_width(surface) / 2,
                  y = cairo_image_surface_get_height(surface) / 2;
        uint32_t pixel = 0;
        // Rows are stride bytes apart, which may be more than width * 4, and a pixel is taken as 4
        // bytes. For an 80 x 48 picture this reads x = 40, y = 24. memcpy avoids reading a
        // uint32_t through a char pointer.
        memcpy(&pixel, data + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
        // Drops the top byte, which holds alpha or nothing, so that the result compares with
        // 0xRRGGBB constants.
        return pixel & 0xFFFFFF;
    }
};

// The rectangle of the selection frame around place 0 to 5, in three columns and two rows: the
// thumbnail with 3 pixels added on each side. Place 4 is column 1, row 1, so x = 420, y = 237 and
// the frame is {417, 234, 581, 350}.
RECT Framed(int position) {
    const int left[3] = {240, 420, 601}, top[2] = {98, 237};
    const int x = left[position % 3], y = top[position / 3];
    return {x - 3, y - 3, x + 158 + 3, y + 110 + 3};
}

// The centre of thumbnail position p, to touch one that shows nothing.
POINT CentreOf(int position) {
    const RECT r = Framed(position);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// An 800 x 480 PNG whose chunks are whole with their checksums but whose image data does not inflate.
std::string PngWithBrokenData(uint32_t rgb) {
    std::string png = PngBytes(800, 480, rgb);
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // so IDAT starts at 33 and its data at 41.
    const size_t data = 33 + 8; // after the signature, IHDR and IDAT's length and type
    // The data opens with two zlib header bytes and one block header byte, so offset 3 is the low
    // byte of the block length. A stored block repeats its length inverted; with one of the two
    // changed they disagree and inflating fails.
    png[data + 3] = static_cast<char>(png[data + 3] ^ 0x5A); // the first stored block's length
    // Chunk lengths are big-endian. Each char goes through unsigned char first, because a negative
    // char would spread its sign over the upper bits.
    const uint32_t length = static_cast<uint32_t>(
        static_cast<unsigned char>(png[33]) << 24 | static_cast<unsigned char>(png[34]) << 16 |
        static_cast<unsigned char>(png[35]) << 8 | static_cast<unsigned char>(png[36]));
    // A PNG checksum covers the chunk's type and data but not its length, hence the start at 37
    // and 4 + length bytes. Without the new checksum a mere chunk check would already reject the
    // file, and the test would not reach the inflating.
    const uint32_t crc = qmr::testing::detail::Crc32(png.substr(37, 4 + length), 0);
    for (int i = 0; i < 4; ++i)
        png[37 + 4 + length + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Used as EXPECT_TRUE(a == b) and not EXPECT_EQ, because gtest's own templates would not find an
// operator that lives in this unnamed namespace.
bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

std::vector<uint32_t> Builtins(int first, int count) {
    std::vector<uint32_t> colours;
    for (int i = first; i < first + count; ++i)
        colours.push_back(BuiltinColour(i));
    // Pads to the six places Screen() reports: Builtins(6, 1) is the seventh colour followed by
    // five times kNone.
    colours.resize(6, kNone);
    return colours;
}

} // namespace

TEST(BkgroundSetPageInHost, seven_built_ins_make_two_screens_and_paging_stops_at_either_end) {
    WallpaperRig rig(7);
    rig.Open();
    EXPECT_EQ(rig.Screen(), Builtins(0, 6));
    rig.TapCtrl(kFirstPic + 4);
    EXPECT_TRUE(rig.FrameRect() == Framed(4));

    rig.TapCtrl(kPrev); // first screen: nothing changes, the frame stays
    EXPECT_EQ(rig.Screen(), Builtins(0, 6));
    EXPECT_TRUE(rig.FrameRect() == Framed(4));

    rig.TapCtrl(kNext);
    EXPECT_EQ(rig.Screen(), Builtins(6, 1));
    // Paging moves the selection to the first place of the new screen; the 4 chosen before does
    // not carry over.
    EXPECT_TRUE(rig.FrameRect() == Framed(0));
    rig.TapCtrl(kNext); // last screen
    EXPECT_EQ(rig.Screen(), Builtins(6, 1));

    // A touch on an empty place of the last screen selects nothing: Apply takes the one shown.
    rig.Tap({499, 292});
    // (499, 292) is the centre of place 4, which has no picture on a screen that holds one.
    EXPECT_TRUE(rig.FrameRect() == Framed(0));
    rig.TapCtrl(kSet);
    // The stored index counts over all screens: 6 for the first screen plus place 0.
    EXPECT_EQ(rig.StoredIndex(), 6);

    rig.TapCtrl(kPrev);
    EXPECT_EQ(rig.Screen(), Builtins(0, 6));
}

TEST(BkgroundSetPageInHost, applying_a_built_in_stores_the_skin_and_its_index_and_the_host_draws_it) {
    WallpaperRig rig;
    rig.Open();
    // Clears what opening the page recorded, so the key calls compared below come from the
    // thumbnail tap alone. They are compared before Apply is tapped for the same reason.
    qmr::unit::SimUnit::Instance().ClearCalls();
    rig.TapCtrl(kFirstPic + 3);
    EXPECT_EQ(settingtest::KeyCalls(qmr::unit::Server::Comm),
              (std::vector<std::string>{"KeyDown 255", "KeyUp 255"}));
    rig.TapCtrl(kSet);

    EXPECT_EQ(rig.StoredPath(), L"\\Windows\\Wallpaper.QSkin");
    EXPECT_EQ(rig.StoredIndex(), 3);
    const qmr::host::HostWallpaper shown = rig.host.Wallpaper();
    EXPECT_EQ(shown.path, L"\\Windows\\Wallpaper.QSkin");
    EXPECT_EQ(shown.index, 3u);
    EXPECT_TRUE(shown.drawn);
    EXPECT_EQ(shown.changes, 1);
}

TEST(BkgroundSetPageInHost,
     a_card_png_becomes_the_wallpaper_with_one_kept_copy_that_heads_the_list_next_time) {
    WallpaperRig rig;
    const std::string meadow = PngBytes(800, 480, kMeadow);
    rig.device.writeFile("Storagecard/Pictures/Meadow.png", meadow);
    // The kept copy has another extension than the picture applied below. Writing DefineSelf.png
    // does not overwrite it, so it has to be removed separately.
    rig.device.writeFile("NANDFlash/DefineSelf.bmp", BmpBytes(800, 480, kOldKept)); // the last user wallpaper
    rig.Open();
    // The six built-ins fill the first screen, so the kept copy and the card pictures start on the
    // second.
    rig.TapCtrl(kNext);
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{kOldKept, kMeadow, kNone, kNone, kNone, kNone}));
    rig.TapCtrl(kFirstPic + 1);
    rig.TapCtrl(kSet);

    EXPECT_EQ(rig.StoredPath(), L"\\QMRFlash\\$QMR$\\Meadow.png");
    // A picture file is stored with index 0; the path alone tells it from a built-in.
    EXPECT_EQ(rig.StoredIndex(), 0);
    EXPECT_EQ(rig.File("QMRFlash/$QMR$/Meadow.png"), meadow);
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.png"), meadow);
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.bmp"), "-"); // one kept copy only
    EXPECT_TRUE(rig.host.Wallpaper().drawn);
    EXPECT_EQ(rig.host.Wallpaper().path, L"\\QMRFlash\\$QMR$\\Meadow.png");

    std::string why;
    ASSERT_TRUE(rig.host.Switch(1, why)) << why;
    rig.Reopen();
    rig.TapCtrl(kNext);
    // The kept copy and the card's own file are both listed although their bytes are equal: the
    // list does not merge duplicates.
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{kMeadow, kMeadow, kNone, kNone, kNone, kNone}));
    EXPECT_EQ(rig.File("NANDFlash/DefineSelfShow.png"), meadow);

    // A new start of the shell on the same device draws it again.
    rig.host.Stop();
    // This host never opens the page, so the wallpaper it draws can come only from what Apply left
    // on the device.
    qmr::host::Host again;
    ASSERT_TRUE(again.Start(why)) << why;
    EXPECT_EQ(again.Wallpaper().path, L"\\QMRFlash\\$QMR$\\Meadow.png");
    EXPECT_TRUE(again.Wallpaper().drawn);
    again.Stop();
}

TEST(BkgroundSetPageInHost, a_copy_that_fails_keeps_the_values_and_the_old_kept_copy) {
    WallpaperRig rig;
    rig.device.writeFile("Storagecard/Sunset.bmp", BmpBytes(800, 480, kSunset));
    const std::string old = BmpBytes(800, 480, kOldKept);
    rig.device.writeFile("NANDFlash/DefineSelf.bmp", old);
    // With the target folder gone the first copy cannot be written. The kept copy must then stay
    // as it was, which is why its old bytes are compared at the end.
    std::filesystem::remove_all(rig.device.fs() / "QMRFlash" / "$QMR$"); // the copy the registry names fails
    rig.Open();
    rig.TapCtrl(kFirstPic + 2);
    rig.TapCtrl(kSet);
    // A built-in is applied first so that there are values to lose; otherwise "unchanged" would
    // look the same as "never stored".
    ASSERT_EQ(rig.StoredIndex(), 2);

    rig.TapCtrl(kNext);
    rig.TapCtrl(kFirstPic + 1); // Sunset, after the kept copy
    rig.TapCtrl(kSet);
    EXPECT_EQ(WallpaperRig::Count(L"---BKGroundSetPage--COPY--FAILED--"), 1u);
    EXPECT_EQ(rig.StoredPath(), L"\\Windows\\Wallpaper.QSkin");
    EXPECT_EQ(rig.StoredIndex(), 2);
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.bmp"), old);
    EXPECT_EQ(rig.host.Wallpaper().changes, 1); // only the built-in was announced
}

TEST(BkgroundSetPageInHost, without_the_wallpaper_key_nothing_is_stored_or_announced) {
    WallpaperRig rig(6, false);
    rig.Open();
    rig.TapCtrl(kSet);
    HKEY key = nullptr;
    // Opening does not create a key, so this also shows that Apply did not create the missing one.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"HXPSoftware", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(rig.host.Wallpaper().changes, 0);
    EXPECT_FALSE(rig.host.Wallpaper().drawn);
}

TEST(BkgroundSetPageInHost, with_nothing_listed_every_place_is_empty_and_apply_does_nothing) {
    WallpaperRig rig(0);
    rig.Open();
    EXPECT_EQ(rig.Screen(), std::vector<uint32_t>(6, kNone));
    rig.TapCtrl(kSet);
    rig.TapCtrl(kNext);
    // The key exists in this rig, so -1 means that no value was written to it.
    EXPECT_EQ(rig.StoredIndex(), -1);
    EXPECT_EQ(rig.host.Wallpaper().changes, 0);
}

TEST(BkgroundSetPageInHost, pictures_found_after_the_screen_is_shown_are_drawn_on_it) {
    // Two built-ins leave four free places on the first screen for the pictures to appear in
    // without paging.
    WallpaperRig rig(2);
    // Many folders come first in the walk, so the screen is shown before the pictures are found.
    for (int i = 0; i < 200; ++i)
        rig.device.makeDir("Storagecard/A" + std::to_string(1000 + i));
    rig.device.writeFile("Storagecard/Z/Meadow.png", PngBytes(800, 480, kMeadow));
    // The upper-case extension is deliberate: it must be accepted like ".bmp".
    rig.device.writeFile("Storagecard/Z/Sunset.BMP", BmpBytes(800, 480, kSunset));
    rig.Open();
    EXPECT_EQ(rig.Screen(),
              (std::vector<uint32_t>{BuiltinColour(0), BuiltinColour(1), kMeadow, kSunset, kNone, kNone}));
}

TEST(BkgroundSetPageInHost, pictures_and_skins_changed_on_the_device_are_drawn_anew_at_the_next_visit) {
    WallpaperRig rig(1);
    rig.device.writeFile("Storagecard/Z/Meadow.png", PngBytes(800, 480, kMeadow));
    rig.Open();
    ASSERT_EQ(rig.Screen(), (std::vector<uint32_t>{BuiltinColour(0), kMeadow, kNone, kNone, kNone, kNone}));

    // Written again a moment later: a later time, whatever the size.
    auto rewrite = [&rig](const std::string& relative, const std::string& bytes) {
        const auto file = rig.device.fs() / relative;
        const auto before = std::filesystem::last_write_time(file);
        rig.device.writeFile(relative, bytes);
        // The time is set from the old one, because two writes in quick succession may get the
        // same stamp from a coarse file clock.
        std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    };
    rewrite("Storagecard/Z/Meadow.png", PngBytes(800, 480, kSunset));
    std::string skin, why;
    ASSERT_TRUE(qmr::frame::QSkinFile::Pack({{"0", BmpBytes(158, 110, kOldKept)}}, skin, why)) << why;
    // Only the small skin is replaced. The new colour in place 0 therefore shows that thumbnails
    // come from it and not from Wallpaper.QSkin.
    rewrite("Windows/WallpaperMini.QSkin", skin);
    rig.Reopen();
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{kOldKept, kSunset, kNone, kNone, kNone, kNone}));
}

TEST(BkgroundSetPageInHost, the_search_skips_the_hidden_system_folder_only) {
    WallpaperRig rig(0);
    // Walked in name order; only a folder whose attributes are exactly directory, hidden and system is
    // skipped.
    const struct {
        const char* folder;
        DWORD attributes;
        uint32_t colour;
    } folders[] = {
        {"Hidden", FILE_ATTRIBUTE_HIDDEN, 0x111111},
        {"HiddenSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, 0x222222},
        {"Plain", FILE_ATTRIBUTE_NORMAL, 0x333333},
        {"ReadOnlyHiddenSystem", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
         0x444444},
    };
    for (const auto& f : folders) {
        rig.device.writeFile(std::string("Storagecard/") + f.folder + "/Pic.bmp",
                             BmpBytes(800, 480, f.colour));
        ASSERT_TRUE(SetFileAttributesW((L"\\Storagecard\\" + Wide(f.folder)).c_str(), f.attributes));
    }
    rig.Open();
    // 0x222222 is the one left out. The read-only folder has the hidden and system bits too, so a
    // test for those bits instead of the exact value would wrongly drop 0x444444.
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{0x111111, 0x333333, 0x444444, kNone, kNone, kNone}));
}

TEST(BkgroundSetPageInHost, applying_the_copy_the_registry_names_keeps_it_whole) {
    WallpaperRig rig;
    // Without the card's profile the search walks the whole unit and lists the current wallpaper's copy.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory"),
              ERROR_SUCCESS);
    const std::string meadow = PngBytes(800, 480, kMeadow);
    rig.device.writeFile("QMRFlash/$QMR$/Meadow.png", meadow);
    rig.Open();
    rig.TapCtrl(kNext);
    ASSERT_EQ(rig.Screen(), (std::vector<uint32_t>{kMeadow, kNone, kNone, kNone, kNone, kNone}));
    // No thumbnail is tapped: paging has already selected place 0. The picture's source and its
    // target are now the same file, so a plain copy that empties the target first would destroy
    // it.
    rig.TapCtrl(kSet);
    EXPECT_EQ(rig.StoredPath(), L"\\QMRFlash\\$QMR$\\Meadow.png");
    EXPECT_EQ(rig.StoredIndex(), 0);
    EXPECT_EQ(rig.File("QMRFlash/$QMR$/Meadow.png"), meadow);
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.png"), meadow);
}

TEST(BkgroundSetPageInHost, only_whole_pictures_no_larger_than_800x480_are_listed_and_16_bit_ones_are_drawn) {
    WallpaperRig rig;
    const std::string sunset = BmpBytes(800, 480, kSunset);
    // 54 bytes are the two BMP headers, 14 and 40, without any pixels. The 33 bytes of the PNG
    // below are its signature and IHDR chunk. The CutShort files lack just their last byte.
    rig.device.writeFile("Storagecard/HeaderOnly.bmp", sunset.substr(0, 54));
    rig.device.writeFile("Storagecard/CutShort.bmp", sunset.substr(0, sunset.size() - 1));
    const std::string meadow = PngBytes(800, 480, kMeadow);
    rig.device.writeFile("Storagecard/HeaderOnly.png", meadow.substr(0, 33));
    rig.device.writeFile("Storagecard/CutShort.png", meadow.substr(0, meadow.size() - 1));
    // Valid headers in front of sparse files of 1 GiB and 20 MB.
    for (const auto& [name, size] : {std::pair<std::string, uintmax_t>{"Giant.bmp", uintmax_t(1) << 30},
                                     std::pair<std::string, uintmax_t>{"Big.png", 20'000'000}}) {
        rig.device.writeFile("Storagecard/" + name, name.find(".png") != std::string::npos
                                                        ? meadow.substr(0, 33)
                                                        : sunset.substr(0, 54));
        // resize_file extends the file without writing the data, so the 1 GiB picture costs next
        // to no disk space where sparse files are supported.
        std::filesystem::resize_file(rig.device.fs() / "Storagecard" / name, size);
    }
    // 16-bit pictures in colours they hold exactly: 5-5-5 and 5-6-5 bit fields.
    const std::string red16 = BmpBytes(800, 480, 0xFF0000, 16);
    rig.device.writeFile("Storagecard/Red16.bmp", red16);
    rig.device.writeFile("Storagecard/Green565.bmp",
                         BmpBitFieldsBytes(800, 480, 0x00FF00, BitFields::Rgb565));
    rig.Open();
    rig.TapCtrl(kNext);
    // Green565 precedes Red16 in name order. None of the six damaged or oversized files takes a
    // place, not even an empty one, or these two would have moved.
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{0x00FF00, 0xFF0000, kNone, kNone, kNone, kNone}));
    // One line each for Giant.bmp and Big.png; the four short files are turned down without this
    // message.
    EXPECT_EQ(WallpaperRig::Count(L"picture too large"), 2u);

    rig.TapCtrl(kFirstPic + 1);
    rig.TapCtrl(kSet);
    EXPECT_EQ(rig.StoredPath(), L"\\QMRFlash\\$QMR$\\Red16.bmp");
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.bmp"), red16);
    const qmr::host::HostWallpaper shown = rig.host.Wallpaper();
    EXPECT_TRUE(shown.drawn);
    EXPECT_EQ(shown.path, L"\\QMRFlash\\$QMR$\\Red16.bmp");
}

TEST(BkgroundSetPageInHost, a_picture_that_is_not_whole_at_apply_keeps_the_values_and_the_old_kept_copy) {
    const std::string sunset = BmpBytes(800, 480, kSunset);
    const std::string old = BmpBytes(800, 480, kOldKept);
    struct Case {
        const char* what;
        const char* name;
        std::string listed;                            // the card file when the search looks at it
        std::function<void(WallpaperRig&)> afterwards; // what happens to it before Apply
    } cases[] = {
        {"it now holds only its header", "Sunset.bmp", sunset,
         [&](WallpaperRig& rig) { rig.device.writeFile("Storagecard/Sunset.bmp", sunset.substr(0, 54)); }},
        {"it was cut short", "Sunset.bmp", sunset,
         [&](WallpaperRig& rig) {
             rig.device.writeFile("Storagecard/Sunset.bmp", sunset.substr(0, 600000));
         }},
        {"it grew to 20 MB", "Sunset.bmp", sunset,
         [](WallpaperRig& rig) {
             std::filesystem::resize_file(rig.device.fs() / "Storagecard/Sunset.bmp", 20'000'000);
         }},
        {"its image data does not inflate", "Meadow.png", PngWithBrokenData(kMeadow), [](WallpaperRig&) {}},
        {"the flash has no room", "Sunset.bmp", sunset,
         [](WallpaperRig&) { qmr::SetFreeSpaceOverride(1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh device and log, since the checks below expect exactly one failure
        // line and one announced change.
        WallpaperRig rig;
        rig.device.writeFile(std::string("Storagecard/") + c.name, c.listed);
        rig.device.writeFile("NANDFlash/DefineSelf.bmp", old);
        rig.Open();
        rig.TapCtrl(kFirstPic + 2);
        rig.TapCtrl(kSet);
        ASSERT_EQ(rig.StoredIndex(), 2);
        rig.TapCtrl(kNext);
        // Touched by position and not by control, because the picture that does not inflate is
        // listed but may have no thumbnail to tap.
        rig.Tap(CentreOf(1)); // after the kept copy
        // Runs after the search has listed the file and the touch has selected it, so what the
        // search found no longer holds when Apply reads the file.
        c.afterwards(rig);
        rig.TapCtrl(kSet);
        // The override is not tied to the rig and would reach into the next case. The ASSERT above
        // comes before it is set, so an early return cannot leave it behind.
        qmr::ClearFreeSpaceOverride();

        EXPECT_EQ(WallpaperRig::Count(L"---BKGroundSetPage--COPY--FAILED--"), 1u);
        EXPECT_EQ(rig.StoredPath(), L"\\Windows\\Wallpaper.QSkin");
        EXPECT_EQ(rig.StoredIndex(), 2);
        EXPECT_EQ(rig.File("NANDFlash/DefineSelf.bmp"), old);
        EXPECT_FALSE(std::filesystem::exists(rig.device.fs() / "QMRFlash/$QMR$" / c.name));
        // Checks the whole folder and not just the final name, so a half-written file under a
        // temporary name is caught too.
        EXPECT_TRUE(std::filesystem::is_empty(rig.device.fs() / "QMRFlash/$QMR$")) << "no new file left";
        EXPECT_EQ(rig.host.Wallpaper().changes, 1);
        EXPECT_TRUE(rig.host.Wallpaper().drawn); // the built-in stays on screen
    }
}

TEST(BkgroundSetPageInHost, a_picture_whose_paths_the_unit_cannot_hold_is_not_stored) {
    WallpaperRig rig;
    // Card paths of 253, 268 and 248 characters; their copies on the flash would be 256, 271 and 251 long
    // (and 4 more while written beside the old one).
    const std::string tooLongCopy = std::string(236, 'a') + ".bmp";
    const std::string tooLongCard = std::string(251, 'b') + ".bmp";
    const std::string fits = std::string(231, 'c') + ".bmp";
    rig.device.writeFile("Storagecard/" + tooLongCopy, BmpBytes(800, 480, 0xFF0000, 16));
    rig.device.writeFile("Storagecard/" + tooLongCard, BmpBytes(800, 480, 0x00FF00, 16));
    const std::string blue = BmpBytes(800, 480, 0x0000FF, 16);
    rig.device.writeFile("Storagecard/" + fits, blue);
    rig.Open();
    rig.TapCtrl(kNext);
    // The green picture is missing: its card path of 268 characters is already too long to be
    // listed.
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{0xFF0000, 0x0000FF, kNone, kNone, kNone, kNone}));

    rig.TapCtrl(kFirstPic);
    rig.TapCtrl(kSet);
    EXPECT_EQ(WallpaperRig::Count(L"---BKGroundSetPage--path too long for the unit"), 1u);
    EXPECT_EQ(WallpaperRig::Count(L"---BKGroundSetPage--COPY--FAILED--"), 1u);
    EXPECT_EQ(rig.StoredIndex(), -1);
    EXPECT_TRUE(std::filesystem::is_empty(rig.device.fs() / "QMRFlash/$QMR$"));
    EXPECT_FALSE(std::filesystem::exists(rig.device.fs() / "NANDFlash/DefineSelf.bmp"));
    EXPECT_EQ(rig.host.Wallpaper().changes, 0);

    // The refused picture leaves the page usable, and the next choice is applied as usual.
    rig.TapCtrl(kFirstPic + 1);
    rig.TapCtrl(kSet);
    const std::wstring stored = L"\\QMRFlash\\$QMR$\\" + Wide(fits);
    EXPECT_EQ(rig.StoredPath(), stored);
    EXPECT_EQ(rig.File("QMRFlash/$QMR$/" + fits), blue);
    EXPECT_TRUE(rig.host.Wallpaper().drawn);
    EXPECT_EQ(rig.host.Wallpaper().path, stored);
}

TEST(BkgroundSetPageInHost, card_names_that_are_not_utf8_are_listed_and_stored_each_as_itself) {
    WallpaperRig rig;
    const std::string meadow = PngBytes(800, 480, kMeadow), sunset = PngBytes(800, 480, kSunset);
    rig.device.writeFile("Storagecard/\xfe.png", meadow);
    rig.device.writeFile("Storagecard/\xff.png", sunset);
    rig.Open();
    rig.TapCtrl(kNext);
    EXPECT_EQ(rig.Screen(), (std::vector<uint32_t>{kMeadow, kSunset, kNone, kNone, kNone, kNone}));

    rig.TapCtrl(kFirstPic + 1);
    rig.TapCtrl(kSet);
    // A byte that is not UTF-8 becomes the character 0xF700 + byte: 0xFF is U+F7FF and 0xFE is
    // U+F7FE. The mapping is reversible, so the copy on the flash gets the original byte back in
    // its name.
    EXPECT_EQ(rig.StoredPath(), L"\\QMRFlash\\$QMR$\\\uf7ff.png");
    EXPECT_EQ(rig.File("QMRFlash/$QMR$/\xff.png"), sunset);
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.png"), sunset);
    // If both bytes became one replacement character the two names would collide, and the wrong
    // picture could be copied.
    EXPECT_EQ(rig.File("QMRFlash/$QMR$/\xfe.png"), "-");
    EXPECT_TRUE(rig.host.Wallpaper().drawn);

    rig.TapCtrl(kFirstPic);
    rig.TapCtrl(kSet);
    EXPECT_EQ(rig.StoredPath(), L"\\QMRFlash\\$QMR$\\\uf7fe.png");
    EXPECT_EQ(rig.File("NANDFlash/DefineSelf.png"), meadow);
}

TEST(BkgroundSetPageInHost, the_host_draws_a_wallpaper_whose_path_is_the_longest_the_unit_holds) {
    WallpaperRig rig;
    const std::string name = std::string(239, 'w') + ".bmp"; // 16 + 243 = 259 characters
    rig.device.writeFile("QMRFlash/$QMR$/" + name, BmpBytes(800, 480, kSunset, 16));
    const std::wstring path = L"\\QMRFlash\\$QMR$\\" + Wide(name);
    // 259 characters and the terminating null fill MAX_PATH (260) exactly.
    ASSERT_EQ(path.size(), 259u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"HXPSoftware", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const DWORD index = 0;
    // The values are written directly and before Open(), so the host finds them when it is loaded
    // and Apply plays no part. The size counts the terminating null.
    RegSetValueExW(key, L"WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)));
    RegSetValueExW(key, L"WallPaperIndex", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&index), sizeof index);
    RegCloseKey(key);
    rig.Open();
    EXPECT_EQ(rig.host.Wallpaper().path, path);
    EXPECT_TRUE(rig.host.Wallpaper().drawn);
}
