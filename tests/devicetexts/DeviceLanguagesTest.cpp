// The assembled device's language files against the languages the shell offers: a user who picks a
// language sees every text of every page and tip in it, none taken from another language.
#include "AssembledDeviceHost.h"

#include "qmr/frame/LanguageFile.h"
#include "qmr/frame/UnitFiles.h"

#include <qmr/text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using devicetexts::AssembledDeviceHost;

TEST(DeviceLanguages, every_language_file_has_every_text_in_every_offered_language) {
    AssembledDeviceHost rig;
    ASSERT_TRUE(rig.Start()) << rig.error;
    const std::vector<std::wstring> offered = rig.OfferedLanguages();
    ASSERT_FALSE(offered.empty());

    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig.Windows())) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".lng")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        qmr::frame::LanguageFile file;
        const size_t bad = file.Parse(qmr::frame::WideFromUtf16Le(bytes));
        // A file of texts has a section per language; others (the country list) name no offered language.
        const std::vector<std::wstring> sections = file.Languages();
        bool texts = false;
        for (const std::wstring& language : offered)
            texts = texts || !file.Numbers(language).empty();
        if (!texts)
            continue;
        ++files;
        EXPECT_EQ(0u, bad) << entry.path().filename().string() << ": lines that are no text";
        std::set<int> every;
        for (const std::wstring& section : sections)
            for (int n : file.Numbers(section))
                every.insert(n);
        for (const std::wstring& language : offered) {
            const std::vector<int> own = file.Numbers(language);
            std::string missing;
            for (int n : every)
                if (!std::binary_search(own.begin(), own.end(), n))
                    missing += " " + std::to_string(n);
            EXPECT_TRUE(missing.empty()) << entry.path().filename().string() << " has no "
                                         << qmr::Utf8FromWide(language) << " text" << missing;
        }
    }
    EXPECT_GE(files, 10u); // the device's language files were found
}

// The touch-calibration page asks for a tap on its button, whose text is "OK" in every language.
TEST(DeviceLanguages, the_calibration_prompt_names_the_text_of_its_button_in_every_offered_language) {
    AssembledDeviceHost rig;
    ASSERT_TRUE(rig.Start()) << rig.error;
    for (const std::wstring& language : rig.OfferedLanguages()) {
        ASSERT_EQ(S_OK, rig.host.Processor()->ChangeLanguage(language.c_str()));
        ASSERT_TRUE(rig.Run({"switch 14", "wait 300"})) << rig.error;
        IQMRCtrlBase* button = rig.host.ShownCtrl(1554);
        IQMRCtrlBase* prompt = rig.host.ShownCtrl(1557);
        ASSERT_TRUE(button != nullptr && prompt != nullptr);
        const std::wstring& caption = button->GetCtrlState()->text;
        ASSERT_FALSE(caption.empty());
        EXPECT_NE(std::wstring::npos, prompt->GetCtrlState()->text.find(caption))
            << qmr::Utf8FromWide(language) << ": \"" << qmr::Utf8FromWide(prompt->GetCtrlState()->text)
            << "\" does not name the button \"" << qmr::Utf8FromWide(caption) << "\"";
    }
}

} // namespace
