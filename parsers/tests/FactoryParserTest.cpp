// The factory-settings parser through COM: items, values, toggles, and factory mode from the settings key.
#include "ServerHarness.h"

#include "qmr/unit/SimUnit.h"

#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRSettingParser.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using qmr::unit::SimUnit;

namespace {

// A recording callback keeps reports as pairs of code and words, and the tests compare them with
// what they asked of a factory parser made through COM. The fixture restarts the unit, creates the
// parser, takes its second interface and registers the recorder. Tests read the recorder right
// after a key call without waiting, so a report has to arrive before that call returns. Both
// interface pointers hold a reference, and the teardown gives both back after unregistering.
struct FactoryPage {
    std::vector<std::pair<WPARAM, std::vector<int32_t>>> seen; // values copied for kind 1
    static LRESULT CallBack(UINT msg, WPARAM w, LPARAM l, void* ctx) {
        auto* self = static_cast<FactoryPage*>(ctx);
        std::vector<int32_t> words;
        // Only a values report with a non-null lParam is followed as a pointer, and its 32 words
        // are copied because the tests read them after the callback has returned. Other reports
        // keep the lParam itself, cut to 32 bits, as their one word.
        if (msg == WM_FSETTING_INFO && w == WPARAM_FSET_VALUES && l)
            words.assign(reinterpret_cast<const int32_t*>(l), reinterpret_cast<const int32_t*>(l) + 32);
        else
            words.push_back(static_cast<int32_t>(l));
        self->seen.emplace_back(w, words);
        return 1;
    }
};

class FactoryParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimUnit::Instance().Restart();
        ASSERT_EQ(S_OK, qmr::testing::CreateParser(m_device, "QMRFSettingParse.dll", CLSID_QMRFSettingParser,
                                                   IID_IQMRFSettingParser, &m_parser));
        ASSERT_EQ(S_OK, m_parser->QueryInterface(IID_IQMRFSettingQuery, reinterpret_cast<void**>(&m_query)));
        ASSERT_EQ(S_OK, qmr::testing::SetEventCallBack(m_parser, &FactoryPage::CallBack, &m_page, true));
    }
    void TearDown() override {
        // Unregistering comes before the releases: it needs a live parser, and the callback's
        // context is m_page, which dies with the fixture.
        qmr::testing::SetEventCallBack(m_parser, &FactoryPage::CallBack, &m_page, false);
        m_query->Release();
        m_parser->Release();
        SimUnit::Instance().Restart();
    }
    qmr::testing::TempDevice m_device;
    IQMRFSettingParser* m_parser = nullptr;
    IQMRFSettingQuery* m_query = nullptr;
    FactoryPage m_page;
};

} // namespace

TEST_F(FactoryParserTest, the_query_gives_the_count_the_values_and_the_parsers_item_vector) {
    int32_t count = -1;
    EXPECT_TRUE(m_query->GetSetting(FSET_GET_COUNT, &count, sizeof count));
    EXPECT_EQ(20, count);
    int32_t values[32];
    // The fill makes every word non-zero, so a zero in the first and last word shows that the
    // parser wrote them, also beyond the count of 20.
    std::memset(values, 0xEE, sizeof values);
    EXPECT_TRUE(m_query->GetSetting(FSET_GET_VALUES, values, sizeof values));
    EXPECT_EQ(0, values[0]);
    EXPECT_EQ(0, values[31]);

    const FSetItemVector* items = nullptr;
    EXPECT_FALSE(m_query->GetSetting(FSET_GET_ITEMS, &items, 4)); // a pointer does not fit in 4 bytes here
    EXPECT_EQ(nullptr, items);
    ASSERT_TRUE(m_query->GetSetting(FSET_GET_ITEMS, &items, sizeof items));
    ASSERT_NE(nullptr, items);
    ASSERT_EQ(20u, items->size());
    EXPECT_EQ(L"Item 4", (*items)[3].strName);
    // Names count from one and indexes from zero: index 3 is "Item 4" with key 203, the key that
    // changes word 3 in the toggle test.
    EXPECT_EQ(203u, (*items)[3].uKey);
    EXPECT_EQ(255, (*items)[3].nGreen);
}

TEST_F(FactoryParserTest, a_toggle_release_flips_its_value_for_every_factory_page_and_keeps_it) {
    EXPECT_EQ(S_OK, m_parser->KeyDown(203));
    EXPECT_TRUE(m_page.seen.empty());
    EXPECT_EQ(S_OK, m_parser->KeyUp(203));
    ASSERT_EQ(1u, m_page.seen.size());
    EXPECT_EQ(WPARAM_FSET_VALUES, m_page.seen[0].first);
    ASSERT_EQ(32u, m_page.seen[0].second.size());
    EXPECT_EQ(1, m_page.seen[0].second[3]);
    EXPECT_EQ(0, m_page.seen[0].second[2]);
    m_parser->KeyUp(225); // item 25 is beyond the count of 20: nothing
    EXPECT_EQ(1u, m_page.seen.size());

    SimUnit::Instance().Restart();
    int32_t values[32] = {};
    // The query pointer outlives the restart, and word 3 still reads 1.
    EXPECT_TRUE(m_query->GetSetting(FSET_GET_VALUES, values, sizeof values));
    EXPECT_EQ(1, values[3]);
}

TEST_F(FactoryParserTest, the_settings_notice_key_turns_factory_mode_on_for_the_factory_parsers) {
    IQMRSettingParser* setting = nullptr;
    ASSERT_EQ(S_OK, qmr::testing::CreateParser(m_device, "QMRSettingParse.dll", CLSID_QMRSettingParser,
                                               IID_IQMRSettingParser, &setting));
    setting->KeyDown(KEYID_FACTORY_MODE);
    EXPECT_TRUE(m_page.seen.empty());
    setting->KeyUp(KEYID_FACTORY_MODE);
    // The setting parser has no callback here, so this report crossed from one parser library to
    // the other's registered page.
    ASSERT_EQ(1u, m_page.seen.size());
    EXPECT_EQ(WPARAM_FSET_MODE, m_page.seen[0].first);
    EXPECT_EQ(1, m_page.seen[0].second[0]);
    setting->Release();
}
