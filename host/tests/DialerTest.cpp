// The dialer's window: found by name, counts its notices and reads the current connection each time.
#include "CHostDialer.h"
#include "HostTestSupport.h"
#include "qmr/testing/Utf16Bytes.h"

#include <QMRDialer.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<std::wstring, std::wstring>>;

using qmr::testing::Utf16LeBytes;

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST(HostDialer, is_found_by_name_counts_each_notice_and_reads_cur_ras_again) {
    hosttest::HostFixture rig;
    rig.device.writeFile(
        "QMRFlash/RasInfo.ini",
        Utf16LeBytes(L"[Other]\r\nX=1\r\n[-Other-]\r\n[CurRas]\r\nCOUNTRY=中国\r\nPASSWORD=tm\r\n"
                     L"OPERATOR=China Unicom\r\n[-CurRas-]\r\n"));
    rig.device.makeDir("NANDFlash");
    ASSERT_TRUE(rig.Load()) << rig.lastError;
    HWND wnd = FindWindowW(nullptr, QMR_DIALER_WINDOW);
    ASSERT_NE(nullptr, wnd);
    ASSERT_NE(nullptr, rig.host.Dialer());
    EXPECT_EQ(0, rig.host.Dialer()->Updates());

    SendMessageW(wnd, WM_DIALER_UPDATE, 0, 0);
    EXPECT_EQ(1, rig.host.Dialer()->Updates());
    EXPECT_EQ(L"\\QMRFlash\\RasInfo.ini", rig.host.Dialer()->File());
    EXPECT_EQ((Keys{{L"COUNTRY", L"中国"}, {L"PASSWORD", L"tm"}, {L"OPERATOR", L"China Unicom"}}),
              rig.host.Dialer()->CurRas());
    EXPECT_GE(
        hosttest::LineOf(L"[host] dialer: WM_DIALER_UPDATE 1, 3 keys in CurRas of \\QMRFlash\\RasInfo.ini "
                         L"COUNTRY=中国 PASSWORD=*** OPERATOR=China Unicom"),
        0);

    // Read again at the next notice: a file that is gone leaves no keys.
    std::filesystem::remove(rig.device.fs() / "QMRFlash" / "RasInfo.ini");
    SendMessageW(wnd, WM_DIALER_UPDATE, 0, 0);
    EXPECT_EQ(2, rig.host.Dialer()->Updates());
    EXPECT_TRUE(rig.host.Dialer()->CurRas().empty());

    rig.device.writeFile("QMRFlash/RasInfo.ini",
                         Utf16LeBytes(L"[CurRas]\r\nPASSWORD=tm\r\nAPN=x\r\n[-CurRas-]\r\n"));
    SendMessageW(wnd, WM_DIALER_UPDATE, 0, 0);
    const std::string dump = rig.host.Dump();
    EXPECT_TRUE(Has(dump, R"("dialer":{"window":true,"updates":3,"file":"\\QMRFlash\\RasInfo.ini",)"
                          R"("curRas":{"PASSWORD":"***","APN":"x"}})"))
        << dump;
    EXPECT_FALSE(Has(dump, "tm\""));

    rig.host.Stop();
    EXPECT_EQ(nullptr, FindWindowW(nullptr, QMR_DIALER_WINDOW));
}

TEST(HostDialer, can_be_left_out_so_that_pages_find_no_dialer) {
    hosttest::HostFixture rig;
    rig.host.SetDialerWindow(false);
    ASSERT_TRUE(rig.Load()) << rig.lastError;
    EXPECT_EQ(nullptr, FindWindowW(nullptr, QMR_DIALER_WINDOW));
    EXPECT_EQ(nullptr, rig.host.Dialer());
    EXPECT_TRUE(Has(rig.host.Dump(), R"("dialer":{"window":false})"));
}

TEST(HostDialer, reads_the_lines_of_its_section_only) {
    struct Case {
        const char* what;
        std::wstring text;
        Keys keys;
    };
    const Case cases[] = {
        {"up to the end line",
         L"[CurRas]\r\nA=1\r\nB=\r\n[-CurRas-]\r\nC=3\r\n",
         {{L"A", L"1"}, {L"B", L""}}},
        {"up to the next section", L"[CurRas]\r\nA=1\r\n[X]\r\nB=2\r\n", {{L"A", L"1"}}},
        {"a value holding =", L"[CurRas]\r\nA=b=c\r\n[-CurRas-]\r\n", {{L"A", L"b=c"}}},
        {"a line without = or a line end", L"[CurRas]\r\nnote\r\nA=1\r\nB=2", {{L"A", L"1"}}},
        {"another section's keys", L"[CurRasX]\r\nA=1\r\n[-CurRasX-]\r\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.keys, qmr::host::SectionOf(c.text, L"CurRas")) << c.what;
}

} // namespace
