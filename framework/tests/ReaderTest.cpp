// The layout, skin and language readers: every field of a good file, and bad files refused cleanly.
#include "FrameTestSupport.h"
#include <QMRCtrlState.h>

#include "qmr/debuglog.h"
#include "qmr/frame/LanguageFile.h"
#include "qmr/frame/LayoutReader.h"
#include "qmr/frame/QSkinFile.h"
#include "qmr/frame/UnitFiles.h"
#include "qmr/modules.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/testing/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace frametest;
using qmr::frame::CtrlRecords;
using qmr::testing::Utf16LeFile;

namespace {
// Checks the layout, skin and language readers and the file access beneath them: good input must
// come out field by field, bad input must give a reason and leave nothing half read. Seed loads
// sample files byte for byte from the QMR_FRAME_SEEDS folder; one that cannot be opened gives an
// empty string, so it shows up as failed checks further on. Parse hands a text straight to
// ParseLayout, while cases that go by path first create a TempDevice and write into it. The log,
// the current language and the host program path are shared between cases, so cases clear, set or
// restore them.
std::string Seed(const char* name) {
    std::ifstream in(std::string(QMR_FRAME_SEEDS) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The text goes in as pointer and size, so an empty string is a zero-length buffer. The name
// test.xml is what the log checks look for in the refusal line.
bool Parse(const std::string& xml, CtrlRecords& records) {
    return qmr::frame::ParseLayout(xml.data(), xml.size(), L"test.xml", records);
}
} // namespace

TEST(LayoutReader, a_record_with_every_field_is_read_in_full) {
    CtrlRecords records;
    ASSERT_TRUE(Parse(Seed("layout.xml"), records));
    ASSERT_EQ(records.size(), 2u);
    const stCtrlData& r = *records[0];
    EXPECT_EQ(r.nCtrlID, 1609u);
    EXPECT_TRUE(IsEqualGUID(r.guidType, CTRLTYPE_BUTTON));
    EXPECT_STREQ(r.pszSkinFile, L"NaviSet.QSkin");
    EXPECT_STREQ(r.pszLangFile, L"SettingLang.lng");
    // Image values stay text in the record and become numbers only when a control is made from it;
    // the next case shows "10000" turning into IMAGE_INDEX_NONE.
    ASSERT_EQ(r.byImageCount, 3);
    EXPECT_STREQ(r.pszImageParams[0], L"9");
    EXPECT_STREQ(r.pszImageParams[2], L"10000");
    EXPECT_EQ(r.rcCtrl.left, 219);
    EXPECT_EQ(r.rcCtrl.bottom, 203);
    EXPECT_EQ(r.rcText.left, 232);
    ASSERT_EQ(r.byIntCount, 3);
    EXPECT_EQ(r.pIntList[1], -2);
    ASSERT_EQ(r.byTextCount, 2);
    EXPECT_EQ(r.pTextIds[0], 10);
    EXPECT_EQ(r.uTextFormat, 36u);
    EXPECT_STREQ(r.lfFont.lfFaceName, L"Tahoma");
    EXPECT_EQ(r.lfFont.lfHeight, 22);
    EXPECT_EQ(r.lfFont.lfWeight, 400);
    EXPECT_EQ(r.lfFont.lfCharSet, 1);
    EXPECT_EQ(r.lfFont.lfQuality, 5);
    // Commands keep the order of the file. The key binding is one of them, with the key in wParam
    // and the common parser flag in lParam, so 36 and 1 here become key 36 with viaCommon true on
    // the page.
    ASSERT_EQ(r.byCmdCount, 3);
    EXPECT_EQ(r.pCmds[0].nCmd, static_cast<UINT>(CTRLDATA_CMD_NONE));
    EXPECT_EQ(r.pCmds[1].nCmd, static_cast<UINT>(CTRLDATA_CMD_BINDKEY));
    EXPECT_EQ(r.pCmds[1].wParam, 36);
    EXPECT_EQ(r.pCmds[1].lParam, 1);
    EXPECT_EQ(r.pCmds[2].nCmd, 1278u);
    EXPECT_EQ(r.pCmds[2].wParam, 3);
    EXPECT_EQ(r.pCmds[2].lParam, 4);
    // The second record: id -1, type given as a GUID, nothing else.
    EXPECT_EQ(records[1]->nCtrlID, 0xFFFFFFFFu);
    EXPECT_TRUE(IsEqualGUID(records[1]->guidType, CTRLTYPE_PICTURE));
    // Attributes that are left out give null pointers and zero counts, so code that uses a record
    // has to check the pointers first.
    EXPECT_EQ(records[1]->pszSkinFile, nullptr);
    EXPECT_EQ(records[1]->byCmdCount, 0);
}

TEST(LayoutReader, a_record_becomes_a_control_with_text_key_and_commands) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/Page.xml", Seed("layout.xml"));
    // The text line stands before any section heading and still has to be found.
    device.writeFile("Windows/SettingLang.lng", Utf16LeFile(L"10=Path\r\n"));
    TestPage page;
    page.SetXMLPath(L"Page.xml");
    page.InitPage();
    IQMRCtrlBase* button = page.GetCtrl(1609);
    ASSERT_NE(button, nullptr);
    const stCtrlState& s = *button->GetCtrlState();
    EXPECT_EQ(s.skinPath, L"\\Windows\\NaviSet.QSkin"); // beside the host program
    EXPECT_EQ(s.images, (std::vector<int>{9, 9, IMAGE_INDEX_NONE}));
    EXPECT_EQ(s.intList, (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(s.text, L"Path");
    EXPECT_EQ(s.textFormat, 36u);
    EXPECT_TRUE(s.hasFont);
    EXPECT_EQ(s.textRect.right, 603);
    // Command 1278 of the record arrives in the control's options under BTNCMD_SETUP1278 with its
    // two parameters 3 and 4.
    EXPECT_EQ(s.options.at(BTNCMD_SETUP1278), (std::pair<WPARAM, LPARAM>{3, 4})); // the record's command
    bool viaCommon = false;
    EXPECT_EQ(page.GetPageCtrlKeyID(1609, viaCommon), 36u);
    EXPECT_TRUE(viaCommon);
    // The second record has id -1 and no skin, text or commands, and still has to become a
    // control.
    EXPECT_NE(page.GetCtrl(-1), nullptr);
}

TEST(LayoutReader, malformed_files_give_one_clear_debug_line_and_no_records) {
    struct Case {
        const char* xml;
        const wchar_t* says;
    };
    // Several values are refused for their size alone: 10001 is a bad image index while the sample
    // layout uses 10000, and the font face has 35 characters where lfFaceName holds 31 and a
    // terminator.
    const Case cases[] = {
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1'>", L"refused"},
        {"", L"refused"},
        {"<Other/>", L"no <Layout> element"},
        {"<Layout><Ctrl type='button' rect='0,0,1,1'/></Layout>", L"missing id"},
        {"<Layout><Ctrl id='x1' type='button' rect='0,0,1,1'/></Layout>", L"bad id"},
        {"<Layout><Ctrl id='1' type='dial' rect='0,0,1,1'/></Layout>", L"unknown control type"},
        {"<Layout><Ctrl id='1' type='button'/></Layout>", L"missing rect"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1'/></Layout>", L"rect needs"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1' images='1,2,'/></Layout>", L"trailing comma"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1' "
         "images='1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,"
         "19,20,21'/></Layout>",
         L"too many values in images"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1' images='10001'/></Layout>", L"bad images"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1' skin='..\\x.QSkin'/></Layout>", L"bad skin"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1'><Cmd id='70000'/></Ctrl></Layout>",
         L"bad command id"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1'><Font "
         "face='AVeryLongFontFaceNameThatDoesNotFit'/>"
         "</Ctrl></Layout>",
         L"font face"},
        {"<Layout><Ctrl id='1' type='button' rect='0,0,1,1'/><Button/></Layout>",
         L"unknown element <Button>"},
    };
    for (const Case& c : cases) {
        // Needed for the exact count below, since the refusal lines of earlier rounds carry the
        // same file name.
        qmr::debuglog::Clear();
        CtrlRecords records;
        EXPECT_FALSE(Parse(c.xml, records)) << c.xml;
        // Holds also for the last case, where a complete and valid Ctrl comes before the unknown
        // element.
        EXPECT_TRUE(records.empty()) << c.xml;
        EXPECT_EQ(qmr::debuglog::Count(L"[frame] layout test.xml refused"), 1u) << c.xml;
        EXPECT_TRUE(qmr::debuglog::Contains(c.says)) << c.xml;
    }
}

TEST(LayoutReader, a_malformed_page_layout_makes_no_controls) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/Bad.xml",
                     "<Layout><Ctrl id='1' type='button' rect='0,0,1,1'/><Ctrl id='2'/></Layout>");
    TestPage page;
    // Keeps the fallback from adding control 100, so an empty list can only mean that the layout
    // gave nothing.
    page.buildInCode = false;
    page.SetXMLPath(L"Bad.xml");
    qmr::debuglog::Clear();
    page.InitPage();
    EXPECT_TRUE(page.GetCtrls().empty()); // not even the first, good record
    // The refused layout still leads to the fallback, exactly as a missing one does.
    EXPECT_EQ(page.createCtrlsCalls, 1);
    // The second Ctrl lacks both its type and its rectangle. One reason is logged, and the type is
    // the one named.
    EXPECT_TRUE(qmr::debuglog::Contains(L"\\Windows\\Bad.xml refused: control 2: unknown control type"));
}

TEST(LayoutReader, a_layout_read_again_gives_the_same_records_until_the_file_changes) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/Page.xml", "<Layout><Ctrl id='1' type='button' rect='0,0,10,10'/></Layout>");
    CtrlRecords first, again, changed;
    ASSERT_TRUE(qmr::frame::ReadLayoutFile(L"Page.xml", first));
    ASSERT_TRUE(qmr::frame::ReadLayoutFile(L"Page.xml", again));
    ASSERT_EQ(again.size(), 1u);
    // Different addresses show that a repeated read hands out new records, not pointers into
    // shared ones.
    EXPECT_NE(again[0].get(), first[0].get()); // each caller owns its records
    EXPECT_EQ(again[0]->nCtrlID, 1u);
    first.clear(); // freeing one copy leaves the next read whole
    device.writeFile("Windows/Page.xml", "<Layout><Ctrl id='7' type='button' rect='0,0,10,10'/>"
                                         "<Ctrl id='8' type='button' rect='0,0,20,20'/></Layout>");
    // The path is the same as before, so a result remembered from the first two reads must not be
    // used once the file has changed.
    ASSERT_TRUE(qmr::frame::ReadLayoutFile(L"Page.xml", changed));
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0]->nCtrlID, 7u);
    EXPECT_EQ(changed[1]->rcCtrl.right, 20);
}

TEST(SkinFile, packed_images_are_found_by_index_and_name) {
    std::string png = Seed("skin.QSkin"); // a packed skin whose images are PNGs
    qmr::frame::QSkinFile seed;
    std::string why;
    ASSERT_TRUE(seed.Parse(png, why)) << why;
    ASSERT_EQ(seed.Count(), 2u);
    std::string image(seed.Data(0));
    // Zero start values make sure that the size checked below was written by the probe.
    uint32_t format = 0, w = 0, h = 0;
    ASSERT_TRUE(qmr::frame::QSkinFile::ProbeImage(image, format, w, h));
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 1u);

    std::string packed;
    // Pack accepts the same name twice and keeps both entries, in the order given.
    ASSERT_TRUE(qmr::frame::QSkinFile::Pack({{"a", image}, {"b", std::string(seed.Data(1))}, {"a", image}},
                                            packed, why))
        << why;
    qmr::frame::QSkinFile skin;
    ASSERT_TRUE(skin.Parse(packed, why)) << why;
    ASSERT_EQ(skin.Count(), 3u);
    EXPECT_EQ(skin.IndexOf("b"), 1);
    EXPECT_EQ(skin.IndexOf("a"), 0); // the first of a name
    EXPECT_EQ(skin.IndexOf("c"), -1);
    // This image was the second of the sample, 1 wide and 2 high, while the first is 2 wide and 1
    // high. Mixed-up entries or swapped sides would show here.
    EXPECT_EQ(skin.At(1).width, 1u);
    EXPECT_EQ(skin.At(1).height, 2u);
    // The second "a" cannot be reached by name, because IndexOf stops at the first, but its index
    // still gives the full data.
    EXPECT_EQ(skin.Data(2), image);
    // With three images, index 3 is one past the end and gives empty data instead of a failure.
    EXPECT_TRUE(skin.Data(3).empty());
    EXPECT_FALSE(qmr::frame::QSkinFile::Pack({{"x", "not an image"}}, packed, why));
    // The image is good here, so the name of 256 characters is the only reason for the refusal.
    EXPECT_FALSE(qmr::frame::QSkinFile::Pack({{std::string(256, 'n'), image}}, packed, why));
}

TEST(SkinFile, bad_files_are_refused_with_a_reason) {
    std::string good = Seed("skin.QSkin");
    // Overwrites bytes in place on a copy of the good file. The length stays the same, so each
    // changed case differs from a valid skin in one spot only.
    auto with = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        std::string bytes;
        const char* why;
    };
    // The offsets follow the file's start: 0 is the mark, 4 the version, 8 the image count and 12
    // the name length of the first entry, whose format sits at 12 + 2 + 10 = 24. Numbers are
    // stored low byte first. The strings are given explicit lengths because they contain zero
    // bytes, at which a plain literal would end.
    const Case cases[] = {
        {"", "not a skin file"},
        {with(0, "QSKX"), "not a skin file"},
        {with(4, std::string("\2\0\0\0", 4)), "unknown skin version"},
        {with(8, std::string("\x10\x27\0\0", 4)), "too many images"},     // 10000
        {with(8, std::string("\3\0\0\0", 4)), "bad image name"},          // a third entry that isn't there
        {good.substr(0, 20), "entry table cut short"},                    // cut inside the table
        {good.substr(0, good.size() - 1), "image data outside the file"}, // last image cut short
        {with(12, std::string("\xFF\xFF", 2)), "bad image name"},         // name longer than the file
        {with(12 + 2 + 10, std::string("\7\0\0\0", 4)), "unknown image format"}, // first entry's format
    };
    for (const Case& c : cases) {
        qmr::frame::QSkinFile skin;
        std::string why;
        EXPECT_FALSE(skin.Parse(c.bytes, why)) << c.why;
        EXPECT_EQ(why, c.why);
        // A refused file must leave no entries behind, even when the fault comes late, as with the
        // last image cut short.
        EXPECT_EQ(skin.Count(), 0u);
    }
}

TEST(LanguageFile, sections_escapes_and_bad_lines) {
    qmr::frame::LanguageFile file;
    // The seed is raw UTF-16, so it is decoded before parsing. The result counts the lines that
    // could not be used; the rest of the file is still read.
    size_t bad = file.Parse(qmr::frame::WideFromUtf16Le(Seed("lang.lng")));
    EXPECT_EQ(bad, 1u); // "bad line"
    EXPECT_EQ(file.Languages(), (std::vector<std::wstring>{L"English", L"Deutsch"}));
    EXPECT_EQ(*file.Text(L"DEUTSCH", 67), L"Einstellungen");
    EXPECT_EQ(*file.Text(L"Deutsch", 10), L"System\nOptions"); // falls back to the first section
    // No section is called Suomi, so the lookup goes to the first section, just as it does for a
    // number missing from an existing one.
    EXPECT_EQ(*file.Text(L"Suomi", 67), L"Settings");
    // The fallback has an end: a number that the first section lacks too gives null, so Text must
    // be checked before it is followed.
    EXPECT_EQ(file.Text(L"English", 68), nullptr);
    // A section's own numbers, without the fallback.
    EXPECT_EQ(file.Numbers(L"deutsch"), std::vector<int>{67});
    EXPECT_TRUE(file.Numbers(L"Suomi").empty());
    // Seven digits, a sign, an empty number, an unclosed or empty heading and a line without an
    // equals sign are each one bad line. Spaces around the number are accepted.
    const std::pair<const wchar_t*, size_t> lines[] = {
        {L"1234567=x", 1}, {L"-1=x", 1}, {L"=x", 1}, {L"[", 1}, {L"[]", 1}, {L"12", 1}, {L" 12 =x", 0}};
    // The same object is used for each line. The result counts the bad lines of that call alone
    // and does not add up over the rounds.
    for (const auto& [line, expectBad] : lines)
        EXPECT_EQ(file.Parse(line), expectBad) << line;
}

TEST(LanguageFile, a_file_changed_on_the_device_or_gone_is_read_again) {
    qmr::testing::TempDevice device;
    // The current language is shared, so it is set here and does not depend on which case ran
    // before.
    QMRSetCurrentLanguage(L"");
    device.writeFile("Windows/Page.lng", Utf16LeFile(L"[English]\r\n5=Old\r\n"));
    EXPECT_STREQ(qmr::frame::LanguageText(L"Page.lng", 5), L"Old");
    EXPECT_STREQ(qmr::frame::LanguageText(L"page.LNG", 5), L"Old");
    // The same size and a later time, as a file written again a moment later.
    const auto file = device.root() / "fs/Windows/Page.lng";
    const auto before = std::filesystem::last_write_time(file);
    // "Old" and "New" are equally long, so the size cannot give the change away and only the time
    // of writing can.
    device.writeFile("Windows/Page.lng", Utf16LeFile(L"[English]\r\n5=New\r\n"));
    // Set by hand because two writes in quick succession may get the same time on a file system
    // with coarse time stamps.
    std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    EXPECT_STREQ(qmr::frame::LanguageText(L"Page.lng", 5), L"New");
    // Replaced by a file whose name differs in letter case only.
    std::filesystem::remove(file);
    // On a host that tells letter case apart this is a different file, yet the lookup for Page.lng
    // has to find it and drop the text it had.
    device.writeFile("Windows/PAGE.lng", Utf16LeFile(L"[English]\r\n5=Upper\r\n"));
    EXPECT_STREQ(qmr::frame::LanguageText(L"Page.lng", 5), L"Upper");
    std::filesystem::remove(device.root() / "fs/Windows/PAGE.lng");
    // Once the file is gone no old text may come back. This function gives null, whereas the
    // page's GetLanguageFileText gives an empty string for a missing file.
    EXPECT_EQ(qmr::frame::LanguageText(L"Page.lng", 5), nullptr);
}

TEST(LanguageFile, utf16_decoding_replaces_broken_units) {
    using qmr::frame::WideFromUtf16Le;
    // The leading FF FE is the byte order mark and is dropped. The literal is split because a hex
    // escape takes in all hex digits that follow, so an A directly after \xFE would become part of
    // it.
    EXPECT_EQ(WideFromUtf16Le(std::string("\xFF\xFE"
                                          "A\0",
                                          4)),
              L"A");
    // Three bytes are one whole unit and half of another; the leftover byte becomes a single
    // replacement character.
    EXPECT_EQ(WideFromUtf16Le(std::string("A\0B", 3)), L"A\uFFFD");                           // odd byte
    // The units are D83D and DE00: 0x3D shifted left by 10 gives 0xF400, plus 0x200 and 0x10000
    // makes 0x1F600. The result is one wide character, which takes a wchar_t of more than 16 bits.
    EXPECT_EQ(WideFromUtf16Le(std::string("\x3D\xD8\x00\xDE", 4)), std::wstring(1, 0x1F600)); // pair
    // Only the high half is replaced. The A after it is not a low half and must not be swallowed
    // along with it.
    EXPECT_EQ(WideFromUtf16Le(std::string("\x3D\xD8"
                                          "A\0",
                                          4)),
              L"\uFFFDA");                                             // lone high
    EXPECT_EQ(WideFromUtf16Le(std::string("\x00\xDE", 2)), L"\uFFFD"); // lone low
}

TEST(UnitFiles, names_resolve_beside_the_host_program_and_cannot_leave_the_device) {
    qmr::testing::TempDevice device;
    device.writeFile("Windows/a.txt", "hello");
    EXPECT_EQ(qmr::frame::BesideProgram(L"a.txt"), L"\\Windows\\a.txt");
    // A name that already starts at the root is returned unchanged.
    EXPECT_EQ(qmr::frame::BesideProgram(L"\\QMRFlash\\b.txt"), L"\\QMRFlash\\b.txt");
    std::string bytes;
    DWORD error = 0xdeadbeef;
    EXPECT_TRUE(qmr::frame::ReadUnitFile(L"\\WINDOWS\\A.TXT", bytes, error));
    EXPECT_EQ(bytes, "hello");
    EXPECT_FALSE(qmr::frame::ReadUnitFile(L"\\Windows\\..\\..\\etc\\passwd", bytes, error));
    // The buffer still held "hello" from the read before, so a failed read has to empty it.
    EXPECT_TRUE(bytes.empty());
    // The file has 5 bytes and the limit is 4. The read fails as a whole and does not return the
    // first four.
    EXPECT_FALSE(qmr::frame::ReadUnitFile(L"\\Windows\\a.txt", bytes, error, 4)); // over the limit
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // The folder follows the host program's module path.
    const std::wstring before = qmr::HostProgramPath();
    // The path holds for the whole process, which is why the old one was saved first.
    qmr::SetHostProgramPath(L"\\Apps\\Shell.exe");
    EXPECT_EQ(qmr::frame::BesideProgram(L"a.txt"), L"\\Apps\\a.txt");
    // Without this, later cases that write to Windows and ask by bare name would look under \Apps.
    // The check above is an EXPECT and not an ASSERT, so this line is reached even when it fails.
    qmr::SetHostProgramPath(before);
}

TEST(UnitFiles, a_stamp_follows_the_file_and_never_a_link_put_in_its_place) {
    qmr::testing::TempDevice device;
    device.writeFile("Cards/Pics/a.png", "12345");
    qmr::frame::FileStamp stamp;
    ASSERT_TRUE(qmr::frame::StampUnitFile(L"\\cards\\pics\\A.PNG", stamp));
    EXPECT_EQ(stamp.size, 5);
    // The path uses the letter case found on disk, not that of the name asked for.
    EXPECT_EQ(stamp.hostPath, (device.fs() / "Cards/Pics/a.png").string());

    // The folder and the file replaced by links to the same names outside the device.
    const auto outside = device.root() / "outside";
    // This folder lies beside the device's fs folder, not in it, and has the same names inside, so
    // following a link would find a matching file.
    std::filesystem::create_directories(outside / "Pics");
    std::ofstream(outside / "Pics/a.png") << "outside";
    std::filesystem::rename(device.fs() / "Cards/Pics", device.root() / "kept");
    // Here the link is in the middle of the path, while a.png itself is an ordinary file behind
    // it.
    std::filesystem::create_directory_symlink(outside / "Pics", device.fs() / "Cards/Pics");
    // The same name was stamped with success above, so an earlier answer must not be given again
    // either.
    EXPECT_FALSE(qmr::frame::StampUnitFile(L"\\cards\\pics\\A.PNG", stamp));
    // Removes the link and not its target, so the outside file is still there for the second link.
    std::filesystem::remove(device.fs() / "Cards/Pics");
    // Brings back a real Pics folder, so that this time only the last part of the path is a link.
    device.writeFile("Cards/Pics/b.png", "");
    std::filesystem::create_symlink(outside / "Pics/a.png", device.fs() / "Cards/Pics/a.png");
    EXPECT_FALSE(qmr::frame::StampUnitFile(L"\\cards\\pics\\A.PNG", stamp));
    std::filesystem::remove(device.fs() / "Cards/Pics/a.png");
    device.writeFile("Cards/Pics/A.png", "123");
    ASSERT_TRUE(qmr::frame::StampUnitFile(L"\\cards\\pics\\A.PNG", stamp));
    // Size 3 belongs to the new real file. The first file had 5 bytes and the outside one 7, so an
    // old stamp or a followed link would show.
    EXPECT_EQ(stamp.size, 3);
}
