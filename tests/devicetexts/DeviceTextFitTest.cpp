// Every sub-page and every tip kind of the assembled device, drawn in every language the shell offers: a
// text the renderer lays out on unbounded lines (no word break, no end ellipsis) must lie inside the width
// of the rectangle it is drawn in, or the screen cuts it off.
#include "AssembledDeviceHost.h"

#include "qmr/frame/LayoutReader.h"
#include "qmr/render/Renderer.h"

#include <qmr/text.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

namespace {

using devicetexts::AssembledDeviceHost;
using qmr::render::DrawnText;

constexpr UINT kSettingsPage = 17;
constexpr UINT kTipPage = 255;

// A screen to look at: script lines from a quiet start, the page whose texts are checked, and the lines
// that put the unit back afterwards.
struct Scene {
    std::string name;
    std::vector<std::string> lines;
    UINT page;
    std::vector<std::string> after = {};
};

// Sub-pages the settings page shows a page for.
std::vector<UINT> SubPages(AssembledDeviceHost& rig) {
    std::vector<UINT> shown;
    for (UINT n = 1; n <= 32; ++n) {
        std::string error;
        if (rig.host.Switch(n, error) && (rig.host.Turn(), rig.host.SubPageShown()))
            shown.push_back(n);
    }
    return shown;
}

std::vector<Scene> Scenes(const std::vector<UINT>& subPages) {
    std::vector<Scene> scenes;
    for (UINT n : subPages)
        scenes.push_back(
            {"sub-page " + std::to_string(n), {"switch " + std::to_string(n), "wait 300"}, kSettingsPage});
    // The GPS monitor with a fix: each value after its caption.
    scenes.push_back({"sub-page 6 with a fix",
                      {"switch 6", "wait 31000", "gps 39.9042 116.4074 128.5", "wait 100"},
                      kSettingsPage});
    // The Wi-Fi page's notice without a card.
    scenes.push_back({"sub-page 20 without its card",
                      {"switch 20", "wait 300", "wifi card off", "wait 300"},
                      kSettingsPage,
                      {"wifi card on"}});
    // Views a touch or a report brings up on a sub-page.
    scenes.push_back(
        {"sub-page 3 browsing the card", {"switch 3", "wait 100", "tap 1610", "wait 100"}, kSettingsPage});
    scenes.push_back({"sub-page 3 without a card",
                      {"switch 3", "wait 100", "card out", "tap 1610", "wait 3600"},
                      kSettingsPage,
                      {"card in"}});
    scenes.push_back(
        {"sub-page 5 in factory mode", {"switch 5", "wait 300", "tap 1900", "wait 300"}, kSettingsPage});
    for (int state = 1; state <= 10; ++state)
        scenes.push_back({"sub-page 9 in key state " + std::to_string(state),
                          {"switch 9", "wait 10",
                           "report setting 239 bytes 0" + std::string(1, "0123456789A"[state]), "wait 300"},
                          kSettingsPage});
    scenes.push_back(
        {"sub-page 15 on its seat tab",
         {"switch 15", "wait 10",
          "report audio 224 bytes "
          "140E2800040C00000100000001000000010000000100000001000000010000000100000001000000010000000100"
          "0000010000000100000000000000",
          "report audio 12 int 1", "tap 4832", "wait 300"},
         kSettingsPage});
    scenes.push_back({"sub-page 20 with its keyboard",
                      {"switch 20", "wait 300", "touch 300 94", "tap 6169"},
                      kSettingsPage});
    scenes.push_back({"sub-page 20 with its symbol keyboard",
                      {"switch 20", "wait 300", "touch 300 94", "tap 6169", "tap 6277", "tap 6277"},
                      kSettingsPage});
    for (int kind = 1; kind <= 38; ++kind)
        scenes.push_back({"tip kind " + std::to_string(kind),
                          {"switch 15", "wait 300", "tip 1 " + std::to_string(kind) + " 0 0 0 0", "wait 200"},
                          kTipPage});
    // The device identifiers as the unit reports them.
    for (int kind : {36, 37})
        scenes.push_back({"tip kind " + std::to_string(kind) + " with its identifiers",
                          {"switch 15", "wait 300", "answer comm 244 text \"7F3A-91C2-55E0-0B4D\"",
                           "tip 1 " + std::to_string(kind) + " 0 0 0 0", "wait 100",
                           "report comm 3905 text \"QMR-2026-000481\"", "wait 100"},
                          kTipPage});
    // The call-centre line of each state the bluetooth parser reports.
    for (int line = 0; line <= 3; ++line)
        scenes.push_back({"tip kind 32 with line " + std::to_string(line),
                          {"switch 15", "wait 300", "tip 1 32 0 0 0 0", "wait 100",
                           "report bluetooth 63 int " + std::to_string(line), "wait 100"},
                          kTipPage});
    // Each media source's name in the media tip and in the source text lines (code 17 the source, code 21
    // the label of kind 33), its line after a source that clears the line's parts (a source keeps the parts
    // it does not report).
    for (int source : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 20, 23, 26, 27, 28})
        for (int kind : {24, 33, 34})
            scenes.push_back({"tip kind " + std::to_string(kind) + " for source " + std::to_string(source),
                              {"switch 15", "wait 300", "tip 1 " + std::to_string(kind) + " 0 0 0 0",
                               "report comm 17 int 6", "report comm 17 int " + std::to_string(source),
                               "report comm 21 int " + std::to_string(source), "wait 200"},
                              kTipPage});
    return scenes;
}

// Pixels of the text outside its area are cut off; a wrapped or ellipsised text is meant to stay inside.
bool Cut(const DrawnText& t) {
    return !t.bounded && (t.inkLeft < 0 || t.inkRight > t.area.right - t.area.left);
}

std::string Describe(const Scene& scene, const std::wstring& language, const DrawnText& t) {
    std::ostringstream out;
    out << scene.name << ", page " << t.pageId << "/" << t.subPageId << ", control " << t.ctrlId << " ("
        << qmr::frame::CtrlTypeName(t.ctrlType) << "), " << qmr::Utf8FromWide(language) << ": \""
        << qmr::Utf8FromWide(t.text) << "\" is " << t.width << " px wide in " << t.area.right - t.area.left
        << " px, drawn from " << t.inkLeft << " to " << t.inkRight << " (font "
        << (t.hasFont ? t.font.lfHeight : 0) << ", format " << t.format << ")";
    return out.str();
}

TEST(DeviceTextFit, every_unbounded_text_of_every_page_and_tip_fits_its_rectangle_in_every_language) {
    AssembledDeviceHost rig;
    ASSERT_TRUE(rig.Start()) << rig.error;
    const std::vector<std::wstring> languages = rig.OfferedLanguages();
    ASSERT_FALSE(languages.empty());
    const std::vector<UINT> subPages = SubPages(rig);
    ASSERT_GE(subPages.size(), 15u);
    const std::vector<Scene> scenes = Scenes(subPages);

    qmr::render::Renderer renderer;
    std::vector<DrawnText> drawn;
    renderer.RecordTexts(&drawn);
    std::set<std::tuple<std::wstring, UINT, UINT, std::wstring>> reported; // language, page, control, text
    size_t checked = 0;
    for (const std::wstring& language : languages) {
        ASSERT_EQ(S_OK, rig.host.Processor()->ChangeLanguage(language.c_str()));
        rig.host.Turn();
        for (const Scene& scene : scenes) {
            ASSERT_TRUE(rig.Run({"tip 0 0 0 0 0 0"}) && rig.Run(scene.lines)) << rig.error;
            drawn.clear();
            renderer.DrawAll(rig.host.DisplayLists());
            for (const DrawnText& t : drawn) {
                if (t.pageId != scene.page)
                    continue;
                ++checked;
                if (Cut(t) && reported.emplace(language, t.pageId, t.ctrlId, t.text).second)
                    ADD_FAILURE() << Describe(scene, language, t);
            }
            ASSERT_TRUE(rig.Run(scene.after)) << rig.error;
        }
    }
    EXPECT_GT(checked, 300u * languages.size()); // texts were drawn and measured
}

} // namespace
