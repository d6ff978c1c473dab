// The tip strip's files in the default device: its skin holds every image it names, its texts read.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>

#include "qmr/frame/QSkinFile.h"

#include <fstream>
#include <iterator>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Texts are generated from device/text/ into the assembled device.
const std::string kAssembledWindows = std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/";

class DefaultDevice : public tiptest::TipFixture {};

} // namespace

TEST(DefaultDeviceSkin, holds_every_image_index_the_tips_and_the_icon_bar_name) {
    qmr::frame::QSkinFile skin;
    std::string why;
    ASSERT_TRUE(skin.Parse(ReadAll(kAssembledWindows + "HintStrip.QSkin"), why)) << why;
    for (size_t index : {23, 24, 25, 29, 30, 31, 34, 39, 40, 41, 45, 46, 47,
                         48, 50, 51, 52, 54, 56, 62, 63, 64, 65, 66, 67}) {
        ASSERT_LT(index, skin.Count());
        EXPECT_GT(skin.At(index).width, 1u) << index; // a real picture, not a filler
    }
}

TEST_F(DefaultDevice, the_sound_tips_read_their_texts_from_the_default_audio_texts) {
    tiptest::InstallFile(device, kAssembledWindows + "Audio.lng", "Audio.lng");
    MakePage(true, true, /*fixtureTexts=*/false);
    Command({1, 0, 0}, {8, 0, 0});
    qmr::unit::SimUnit::Instance().Inject(qmr::unit::Server::Audio,
                                          qmr::unit::Report::Value(WM_AUDIO_INFO, AUDIO_ITEM_SEATROW, 3));
    EXPECT_EQ(L"Row:3", State(4891).text);
    Command({1, 0, 0}, {5, 0, 0});
    EXPECT_EQ(L"Middle", State(4890).text);
}
