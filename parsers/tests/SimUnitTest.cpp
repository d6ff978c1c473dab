// The simulated unit through its own interface: answers, registrations, log, injection, persistence.
#include "qmr/unit/SimUnit.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRSettingParser.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace qmr::unit;

namespace {

// What one callback context received.
struct Received {
    struct Entry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<BYTE> record; // copied for record reports that the test names
        std::wstring text;
    };
    std::vector<Entry> entries;
    size_t recordSize = 0;        // bytes to copy from lParam when non-zero
    bool textReports = false;     // lParam is wide text
    std::function<void()> during; // run inside the callback

    static LRESULT CallBack(UINT msg, WPARAM w, LPARAM l, void* ctx) {
        auto* self = static_cast<Received*>(ctx);
        Entry e{msg, w, l, {}, {}};
        if (self->recordSize && l)
            e.record.assign(reinterpret_cast<const BYTE*>(l),
                            reinterpret_cast<const BYTE*>(l) + self->recordSize);
        if (self->textReports && l)
            e.text = reinterpret_cast<const wchar_t*>(l);
        self->entries.push_back(e);
        if (self->during)
            self->during();
        return 1;
    }
    size_t Count(UINT msg, WPARAM w) const {
        size_t n = 0;
        for (const Entry& e : entries)
            n += e.message == msg && e.wParam == w;
        return n;
    }
};

class SimUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit().Restart();
        qmr::debuglog::Clear();
    }
    void TearDown() override {
        for (SimUnit::ObjectId o : m_objects)
            unit().Detach(o);
        unit().SetClock(nullptr);
        unit().Restart();
    }
    static SimUnit& unit() { return SimUnit::Instance(); }
    SimUnit::ObjectId attach(Server s) {
        m_objects.push_back(unit().Attach(s));
        return m_objects.back();
    }

    qmr::testing::TempDevice m_device;
    std::vector<SimUnit::ObjectId> m_objects;
};

} // namespace

TEST_F(SimUnitTest, the_feature_block_is_answered_before_the_request_returns) {
    auto comm = attach(Server::Comm);
    Received got;
    got.recordSize = sizeof(stMcuFuncFlags);
    ASSERT_EQ(S_OK, unit().RegisterCallBack(comm, &Received::CallBack, &got));
    ASSERT_EQ(S_OK, unit().RequestInfo(comm, WPARAM_COMM_FUNCFLAGS, 0));
    ASSERT_EQ(1u, got.entries.size());
    EXPECT_EQ(WM_COMM_INFO, got.entries[0].message);
    EXPECT_EQ(WPARAM_COMM_FUNCFLAGS, got.entries[0].wParam);
    // No unit.ini: every feature on and the block valid.
    std::vector<BYTE> expected(8, 0xFF);
    expected.push_back(1);
    EXPECT_EQ(expected, got.entries[0].record);
}
