// The drawn flag skin against the host: every language it offers finds a flag of its own by name.
#include "CHostImageLoader.h"
#include "CHostProcessor.h"
#include "LanguageListOf.h"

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
// Puts the drawn flag skin into a temporary device's Windows folder, takes the language list from
// the host processor and looks up each language's flag key through the image loader. A key passes
// when it finds an image that no other key has and that loads at 48 by 32. The skin has to be in
// the device before the loader is asked for it.
std::string ReadBuiltSkin(const char* name) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // which the test reports as a skin not drawn.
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
    const hosttest::LanguageList list = hosttest::LanguageListOf(processor);
    ASSERT_EQ(list.result, S_OK);
    ASSERT_FALSE(list.flags.empty());

    auto* loader = new qmr::host::CHostImageLoader();
    IQMRSkinIndex* index = nullptr;
    // QueryInterface adds a reference of its own, so index and loader are each released at the
    // end.
    ASSERT_EQ(loader->QueryInterface(IID_IQMRSkinIndex, reinterpret_cast<void**>(&index)), S_OK);
    std::set<int> seen;
    for (const std::wstring& flagKey : list.flags) {
        const std::string key = qmr::Utf8FromWide(flagKey);
        const int image = index->GetQSkinImageIndex(L"guoqi.QSkin", flagKey.c_str(), 0);
        EXPECT_GE(image, 0) << key;
        // A key without an image has already failed above; its negative index must not go on to
        // the loader.
        if (image < 0)
            continue;
        // insert gives false in second when the number is there already, which means two languages
        // share one flag.
        EXPECT_TRUE(seen.insert(image).second) << key << " shares image " << image;
        IQMRImage* flag = nullptr;
        ASSERT_EQ(loader->LoadQSkinImage(L"guoqi.QSkin", image, &flag), S_OK) << key;
        // Starts at -1 so that a call that succeeds without filling in the size is noticed.
        RECT size = {-1, -1, -1, -1};
        EXPECT_EQ(flag->GetImageSize(&size), S_OK);
        EXPECT_EQ(size.right, 48) << key; // a drawn flag, not a gap's blank
        EXPECT_EQ(size.bottom, 32) << key;
        flag->Release();
    }
    index->Release();
    loader->Release();
}
