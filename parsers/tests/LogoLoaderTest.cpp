// The start-up logo loader, made from its program id after registering itself from the host's folder.
#include "ServerHarness.h"

#include "qmr/unit/SimUnit.h"

#include <parsers/InternalLogoLoad.h>

#include <gtest/gtest.h>

#include <string>

using qmr::unit::SimUnit;

namespace {

// The fixture takes the loader through its whole COM path: install the library, register it, turn
// the program id into a class id and create the object. The tests then call it with good and bad
// arguments, with junk in the out values beforehand so that a cleared or untouched value can be
// told apart. Picture buffers pass to the caller, who frees them with delete[]. The restarts
// before and after keep the unit's state from leaking between tests.
class LogoLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimUnit::Instance().Restart();
        qmr::testing::InstallServer(m_device, "InternalLogoLoad.dll");
        CLSID clsid{};
        ASSERT_NE(S_OK, CLSIDFromProgID(QMR_INTERNALLOGO_PROGID, &clsid)); // not registered yet
        ASSERT_EQ(S_OK, qmr::testing::RegisterServer("InternalLogoLoad.dll"));
        ASSERT_EQ(S_OK, CLSIDFromProgID(QMR_INTERNALLOGO_PROGID, &clsid));
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInternalLogoLoad,
                                         reinterpret_cast<void**>(&m_loader)));
    }
    void TearDown() override {
        // A failed assertion in SetUp still leads here, possibly before the loader was made.
        if (m_loader)
            m_loader->Release();
        SimUnit::Instance().Restart();
    }
    qmr::testing::TempDevice m_device;
    IInternalLogoLoad* m_loader = nullptr;
};

} // namespace

TEST_F(LogoLoaderTest, the_logo_skin_opens_only_when_it_exists_and_gives_the_units_logo_count) {
    int count = -7;
    DWORD info = 0;
    EXPECT_NE(S_OK, m_loader->OpenLogoSkin(L"\\Windows\\CarLogos.qskin", &info, &count));
    // The marker is intact: a failed open does not touch the count.
    EXPECT_EQ(-7, count);
    m_device.writeFile("Windows/CarLogos.qskin", "skin");
    EXPECT_EQ(S_OK, m_loader->OpenLogoSkin(L"\\Windows\\CarLogos.qskin", &info, &count));
    // With 18 logos the valid ids are 0 to 17, which is why the next test refuses 18.
    EXPECT_EQ(18, count);
    EXPECT_NE(S_OK, m_loader->OpenLogoSkin(nullptr, &info, &count));
}

TEST_F(LogoLoaderTest, internal_logos_are_bitmaps_for_ids_below_the_count_only) {
    BYTE* data = reinterpret_cast<BYTE*>(0x1);
    DWORD size = 0xdeadbeef;
    ASSERT_EQ(S_OK, m_loader->LoadInternalLogoData(&data, 0, &size));
    ASSERT_NE(nullptr, data);
    // A bitmap has 14 + 40 bytes of headers; a row of 800 * 3 = 2400 bytes is a multiple of 4 and
    // needs no padding, so the size is 54 + 1152000 = 1152054.
    EXPECT_EQ(54u + 800u * 480u * 3u, size);
    EXPECT_EQ('B', data[0]);
    EXPECT_EQ('M', data[1]);
    delete[] data;
    for (int id : {18, -1}) {
        data = reinterpret_cast<BYTE*>(0x1);
        size = 0xdeadbeef;
        EXPECT_EQ(E_INVALIDARG, m_loader->LoadInternalLogoData(&data, id, &size)) << id;
        EXPECT_EQ(nullptr, data);
        EXPECT_EQ(0u, size);
    }
}

TEST_F(LogoLoaderTest, a_user_picture_is_read_whole_and_paths_leaving_the_device_are_refused) {
    // The file is written in lower case and asked for in mixed case, so the lookup must ignore
    // case. Its size is 2 + 100 = 102 bytes.
    m_device.writeFile("Storage Card/my logo.bmp", std::string("BM") + std::string(100, 'x'));
    BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_EQ(S_OK, m_loader->LoadLogoData(&data, L"\\Storage Card\\My Logo.BMP", &size));
    ASSERT_EQ(102u, size);
    EXPECT_EQ(std::string("BM") + std::string(100, 'x'), std::string(reinterpret_cast<char*>(data), size));
    delete[] data;

    for (const WCHAR* path : {L"\\Storage Card\\..\\..\\etc\\passwd", L"\\Storage Card\\missing.bmp", L""}) {
        data = reinterpret_cast<BYTE*>(0x1);
        size = 0xdeadbeef;
        EXPECT_EQ(E_FAIL, m_loader->LoadLogoData(&data, path, &size));
        EXPECT_EQ(nullptr, data);
        EXPECT_EQ(0u, size);
    }
}

TEST_F(LogoLoaderTest, applying_a_logo_is_kept_by_the_unit_and_bad_arguments_are_refused) {
    BYTE logo[16] = {'B', 'M'};
    EXPECT_EQ(E_INVALIDARG, m_loader->ApplyLogoData(0, logo, sizeof logo));
    EXPECT_EQ(E_INVALIDARG, m_loader->ApplyLogoData(1, nullptr, 16));
    EXPECT_EQ(E_INVALIDARG, m_loader->ApplyLogoData(1, logo, 0));
    // Still 0, so none of the three refused calls stored a size.
    EXPECT_EQ(0, SimUnit::Instance().IntSetting("logo.applied_size"));
    EXPECT_EQ(S_OK, m_loader->ApplyLogoData(1, logo, sizeof logo));
    // The restart comes before the read, so the 16 must come from what the unit kept and not from
    // its running state.
    SimUnit::Instance().Restart();
    EXPECT_EQ(16, SimUnit::Instance().IntSetting("logo.applied_size"));
    EXPECT_EQ(E_NOTIMPL, m_loader->Reserved4());
}
