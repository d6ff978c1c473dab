// The voice assistant and device UUID tips: layout, the two UUID views, their requests, keys and commands.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/CheckBoxState.h>

#include "qmr/frame/QSkinFile.h"

#include <fstream>
#include <iterator>

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::Rect;
using tiptest::SameRect;

namespace {

// Shows the voice tip, kind 35, and the two identifier views, kinds 36 and 37, in different slots
// and compares their controls with tables of expected state. The simulated unit's answers are set
// or emptied beforehand, since showing a tip sends a request that may fill it at once. Other tests
// send button commands, keys and reports to the tips. The last part uses the assembled device
// files, to check that the skins hold the pictures these layouts need and that the default texts
// arrive.
class VoiceTip : public tiptest::TipFixture {
protected:
    // Must run before MakePage. Entries 0 and 1 are put in front of the identifiers, with their
    // trailing space kept, so "A1B2" shows as "ID: A1B2". Entry 2 is the message of kind 36 and
    // entry 5 that of kind 37.
    void WriteUuidTexts() {
        device.makeDir("Windows");
        device.writeFile(
            "Windows/UUIDInfo.lng",
            tiptest::Utf16LeFile(L"[English]\r\n0=ID: \r\n1=ID2: \r\n2=Tell the centre\r\n3=Next\r\n"
                                 L"4=Close\r\n5=One line\r\n"));
    }
    // Hides the other two slots in the same command. The slot must be 0 to 2, as it indexes the
    // vectors directly.
    void ShowIn(int slot, int kind) {
        std::vector<int> show = {0, 0, 0}, kinds = {0, 0, 0};
        show[slot] = 1;
        kinds[slot] = kind;
        Command(show, kinds);
    }
    struct Expect {
        UINT id;
        RECT rect;
        std::vector<int> images;
        const wchar_t* text;
    };
    // A failed ASSERT leaves only this helper, and the calling test goes on. The skin is matched
    // as part of the path, so the device's temporary directory does not matter.
    void ExpectCtrls(int slot, const std::vector<Expect>& ctrls, const wchar_t* skin) {
        ASSERT_EQ(ctrls.size(), page->SlotCtrls(slot).size());
        for (size_t i = 0; i < ctrls.size(); ++i) {
            SCOPED_TRACE(ctrls[i].id);
            EXPECT_EQ(ctrls[i].id, page->SlotCtrls(slot)[i]->GetCtrlID());
            const stCtrlState& st = State(ctrls[i].id);
            EXPECT_TRUE(SameRect(ctrls[i].rect, st.rect));
            EXPECT_EQ(ctrls[i].images, st.images);
            EXPECT_EQ(ctrls[i].text, st.text);
            EXPECT_NE(std::wstring::npos, st.skinPath.find(skin));
        }
    }
};

} // namespace

TEST_F(VoiceTip, the_uuid_views_have_their_layout_in_every_slot_and_ask_for_the_identifier) {
    WriteUuidTexts();
    MakePage();
    // Until the unit reports them, the identifier lines are empty.
    ASSERT_TRUE(SimUnit::Instance().SetAnswer(Server::Comm, WPARAM_COMM_UUID, {}));
    for (int slot = 0; slot < TIP_SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        SimUnit::Instance().ClearCalls();
        ShowIn(slot, 36);
        EXPECT_EQ((std::vector<std::string>{"RequestInfo 244 0"}), CallsTo(Server::Comm));
        ExpectCtrls(slot,
                    {{5028, Rect(180, 92, 638, 397), {2}, L""},
                     {5029, Rect(211, 112, 607, 168), {}, L""},
                     {5030, Rect(211, 172, 607, 228), {}, L""},
                     {5031, Rect(231, 232, 587, 312), {}, L"Tell the centre"},
                     {5032, Rect(251, 322, 374, 380), {4, 3}, L"Next"},
                     {5033, Rect(445, 322, 568, 380), {1, 0}, L"Close"}},
                    L"UUIDTip.QSkin");
        EXPECT_EQ(4u, State(5029).textFormat);
        EXPECT_EQ(28, State(5029).font.lfHeight);
        EXPECT_EQ(5u, State(5032).textFormat);
        EXPECT_EQ(32, State(5032).font.lfHeight);
        EXPECT_EQ(600, State(5032).font.lfWeight);
        EXPECT_TRUE(SameRect(Rect(251, 322, 374, 380), State(5032).textRect));

        // The one-line view replaces the slot's controls: no second line or button is left.
        ShowIn(slot, 37);
        EXPECT_EQ(nullptr, page->GetCtrl(5030));
        EXPECT_EQ(nullptr, page->GetCtrl(5033));
        ExpectCtrls(slot,
                    {{5028, Rect(180, 92, 638, 397), {2}, L""},
                     {5029, Rect(211, 112, 607, 168), {}, L""},
                     {5031, Rect(231, 192, 587, 312), {}, L"One line"},
                     {5032, Rect(347, 322, 470, 380), {4, 3}, L"Next"}},
                    L"UUIDTip.QSkin");
        // The text rectangle must move with the button; left at 251 it would draw the caption
        // where the button used to be.
        EXPECT_TRUE(SameRect(Rect(347, 322, 470, 380), State(5032).textRect));
        Command({0, 0, 0}, {0, 0, 0});
        ShowIn(slot, 1); // a different tip, so the next round builds anew
    }
    EXPECT_TRUE(host.faults.empty());
}

TEST_F(VoiceTip, identifier_reports_fill_the_lines_which_keep_their_text_when_rebuilt) {
    WriteUuidTexts();
    MakePage();
    ShowIn(0, 36);
    auto& unit = SimUnit::Instance();
    ASSERT_TRUE(unit.Inject(Server::Comm, Report::Text(WM_COMM_INFO, WPARAM_COMM_UUID, L"A1B2")));
    ASSERT_TRUE(unit.Inject(Server::Comm, Report::Text(WM_COMM_INFO, WPARAM_COMM_UUIDEX, L"C3")));
    EXPECT_EQ(L"ID: A1B2", State(5029).text);
    EXPECT_EQ(L"ID2: C3", State(5030).text);
    Command({0, 0, 0}, {0, 0, 0});
    // With the answer emptied, the request made on showing the tip cannot fill the line again, so
    // the text checked below must have been kept.
    ASSERT_TRUE(unit.SetAnswer(Server::Comm, WPARAM_COMM_UUID, {})); // no answer this time
    ShowIn(0, 36);
    EXPECT_EQ(L"ID: A1B2", State(5029).text);
    EXPECT_EQ(L"ID2: C3", State(5030).text);
}

// Button 5032 exists in both views but sends 1 in kind 36 and 4 in kind 37, so its command depends
// on the view shown, not on the id alone.
TEST_F(VoiceTip, the_uuid_buttons_send_their_choice_for_the_view_shown) {
    MakePage();
    struct Case {
        int kind;
        UINT id;
        const char* call;
    } cases[] = {{36, 5032, "SendCommand 244 1 1"},
                 {36, 5033, "SendCommand 244 0 0"},
                 {37, 5032, "SendCommand 244 4 4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.id);
        ShowIn(1, c.kind);
        SimUnit::Instance().ClearCalls();
        page->DefWindowProcW(WM_COMMAND, c.id, 0);
        const auto calls = CallsTo(Server::Comm);
        // Guards front(), which must not be called on an empty list.
        ASSERT_FALSE(calls.empty());
        // Searching backwards from position 0 makes this a prefix test, so the call may carry
        // further arguments.
        EXPECT_EQ(0u, calls.front().rfind(c.call, 0)) << calls.front();
    }
}

TEST_F(VoiceTip, the_voice_tip_has_its_layout_keys_and_a_state_that_starts_over) {
    MakePage();
    // Set before the tip is shown, because the request sent on showing it is answered with this
    // value.
    SimUnit::Instance().SetIntSetting("bt.siri_state", 2);
    SimUnit::Instance().ClearCalls();
    ShowIn(2, 35);
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 65 0"}), CallsTo(Server::Bluetooth));
    ExpectCtrls(2,
                {{5019, Rect(180, 92, 638, 397), {0}, L""},
                 {5020, Rect(329, 113, 487, 271), {8, 9}, L""},
                 {5021, Rect(284, 317, 527, 384), {5, 4}, L""},
                 {5022, Rect(591, 79, 658, 133), {7, 6}, L""}}, // above the box
                L"VOICE.QSkin");
    EXPECT_EQ(2, State(5020).Of<stCheckBoxState>().checked); // the answer to the request
    // The slot takes touches on the whole close button, also where it sticks out of the box.
    EXPECT_TRUE(SameRect(Rect(180, 79, 658, 397), page->SlotRect(2)));
    // This point is above the box, whose top is 92, but within the button, so a touch area made
    // from the box alone would let it through.
    EXPECT_EQ(0, page->OnLButtonDown(0, POINT{600, 82}));
    EXPECT_EQ(0, page->OnLButtonUp(0, POINT{600, 82}));
    EXPECT_EQ(1, page->OnLButtonDown(0, POINT{170, 82})); // beside the button, outside the tip

    struct Case {
        UINT id;
        UINT key;
    } keys[] = {{5020, 125}, {5021, 121}, {5022, 205}};
    for (const Case& k : keys) {
        SCOPED_TRACE(k.id);
        SimUnit::Instance().ClearCalls();
        for (LPARAM action : {PAGEKEY_PRESS, PAGEKEY_HOLD, PAGEKEY_RELEASE})
            EXPECT_EQ(0, page->DefWindowProcW(WM_PAGE_KEY, k.id, action));
        const std::string n = std::to_string(k.key);
        EXPECT_EQ((std::vector<std::string>{"KeyDown " + n, "KeyHold " + n, "KeyUp " + n}),
                  CallsTo(Server::Comm));
        EXPECT_TRUE(CallsTo(Server::Bluetooth).empty());
    }

    // Built again with no answer, the state icon is back to its first state.
    Command({0, 0, 0}, {0, 0, 0});
    // Without an answer the earlier state 2 could show only if it had been kept, so reading 0
    // below proves that the state starts over.
    ASSERT_TRUE(SimUnit::Instance().SetAnswer(Server::Bluetooth, WPARAM_BT_SIRISTATE, {}));
    ShowIn(0, 35);
    EXPECT_EQ(0, State(5020).Of<stCheckBoxState>().checked);
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Bluetooth, Report::Value(WM_BT_INFO, WPARAM_BT_SIRISTATE, 1)));
    EXPECT_EQ(1, State(5020).Of<stCheckBoxState>().checked);
}

namespace {

// Reads in binary mode so that the skin's bytes arrive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ends with a slash because file names are appended to it directly.
const std::string kAssembledWindows = std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/";

} // namespace

// The sizes match the rectangles the tips give their controls. The service box, for example, runs
// from 176 to 621 and from 126 to 366, which needs the 445 by 240 picture at index 6.
TEST(DefaultDeviceTipSkins, hold_every_image_the_service_voice_and_uuid_tips_name_at_its_size) {
    // Sizes of the drawn pictures, so a placeholder skin (small squares) does not pass.
    struct Image {
        size_t index;
        uint32_t width, height;
    };
    struct Case {
        const char* skin;
        std::vector<Image> images;
    } cases[] = {
        {"OrmaHintStrip.QSkin",
         {{0, 216, 65}, {1, 216, 65}, {2, 216, 65}, {3, 216, 65}, {4, 431, 65}, {5, 431, 65}, {6, 445, 240}}},
        {"VOICE.QSkin",
         {{0, 458, 305}, {4, 243, 67}, {5, 243, 67}, {6, 67, 54}, {7, 67, 54}, {8, 158, 158}, {9, 158, 158}}},
        {"UUIDTip.QSkin", {{0, 123, 58}, {1, 123, 58}, {2, 458, 305}, {3, 123, 58}, {4, 123, 58}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        qmr::frame::QSkinFile skin;
        std::string why;
        ASSERT_TRUE(skin.Parse(ReadAll(kAssembledWindows + c.skin), why)) << why;
        for (const Image& image : c.images) {
            // Stops the test before At is called with an index the skin does not have.
            ASSERT_LT(image.index, skin.Count());
            EXPECT_EQ(image.width, skin.At(image.index).width) << image.index;
            EXPECT_EQ(image.height, skin.At(image.index).height) << image.index;
        }
    }
}

TEST_F(VoiceTip, default_texts_caption_the_identifier_and_fill_the_service_tips) {
    // Copied before the page is made, in place of the short texts the other tests write, so the
    // captions below come from the default files.
    for (const char* name : {"UUIDInfo.lng", "VelOnline.lng", "OrMaTipInfo.lng"})
        tiptest::InstallFile(device, kAssembledWindows + name, name);
    MakePage();
    ShowIn(0, 36);
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Comm, Report::Text(WM_COMM_INFO, WPARAM_COMM_UUID, L"A1B2")));
    EXPECT_EQ(L"Device ID: A1B2", State(5029).text);
    EXPECT_EQ(L"Close", State(5033).text);
    ShowIn(1, 30);
    EXPECT_EQ(L"OK", State(5009).text);
    EXPECT_EQ(L"Cancel", State(5010).text);
    // The label of kind 32 has no text of its own from the table of buttons; it is filled by the
    // report injected next, whose value 1 selects the text.
    ShowIn(2, 32);
    ASSERT_TRUE(
        SimUnit::Instance().Inject(Server::Bluetooth, Report::Value(WM_BT_INFO, WPARAM_BT_ORMATIP, 1)));
    EXPECT_EQ(L"Connected to the service centre", State(5017).text);
}
