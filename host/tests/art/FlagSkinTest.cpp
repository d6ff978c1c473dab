// The drawn flag skin against the host: every language it offers finds a flag of its own by name.
#include "CHostImageLoader.h"
#include "CHostProcessor.h"

#include <afx.h>

#include <QMRPage.h>
#include <qmr/testing/TempDevice.h>
#include <qmr/text.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {
std::string ReadBuiltSkin(const char* name) {
    std::ifstream in(std::string(QMR_ART_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(FlagSkin, every_language_the_host_offers_finds_a_drawn_flag_of_its_own) {
    qmr::testing::TempDevice device;
    const std::string skin = ReadBuiltSkin("guoqi.QSkin");
    ASSERT_FALSE(skin.empty()) << "guoqi.QSkin was not drawn";
    device.writeFile("Windows/guoqi.QSkin", skin);

    qmr::host::CHostProcessor processor;
    IQMRLanguageList* list = nullptr;
    ASSERT_EQ(processor.QueryInterface(IID_IQMRLanguageList, reinterpret_cast<void**>(&list)), S_OK);
    CStringArray names, flags;
    WCHAR current[MAX_PATH];
    ASSERT_EQ(list->GetLanguageList(names, current, flags), S_OK);
    list->Release();
    ASSERT_GT(flags.GetSize(), 0);

    auto* loader = new qmr::host::CHostImageLoader();
    IQMRSkinIndex* index = nullptr;
    ASSERT_EQ(loader->QueryInterface(IID_IQMRSkinIndex, reinterpret_cast<void**>(&index)), S_OK);
    std::set<int> seen;
    for (INT_PTR i = 0; i < flags.GetSize(); ++i) {
        const std::string key = qmr::Utf8FromWide(static_cast<LPCWSTR>(flags[i]));
        const int image = index->GetQSkinImageIndex(L"guoqi.QSkin", flags[i], 0);
        EXPECT_GE(image, 0) << key;
        if (image < 0)
            continue;
        EXPECT_TRUE(seen.insert(image).second) << key << " shares image " << image;
        IQMRImage* flag = nullptr;
        ASSERT_EQ(loader->LoadQSkinImage(L"guoqi.QSkin", image, &flag), S_OK) << key;
        RECT size = {-1, -1, -1, -1};
        EXPECT_EQ(flag->GetImageSize(&size), S_OK);
        EXPECT_EQ(size.right, 48) << key; // a drawn flag, not a gap's blank
        EXPECT_EQ(size.bottom, 32) << key;
        flag->Release();
    }
    index->Release();
    loader->Release();
}
