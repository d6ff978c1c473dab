// The parsers with the real page framework: a report reaches the page's WindowProc inside RequestInfo.
#include "ServerHarness.h"

#include "qmr/unit/SimUnit.h"

#include <QMRPage.h>
#include <parsers/QMRAudioParser.h>
#include <parsers/QMRCommParser.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a parser against the real page class instead of a bare callback. The page records what its
// WindowProc receives, and a helper registers or unregisters it through the parser's event
// interface. The test requests the feature block, checks that it arrived during the request, then
// unregisters and checks that a further report is not seen.
class ReportPage : public CQMRPage {
public:
    struct Seen {
        UINT msg;
        WPARAM wParam;
        BYTE validByte; // byte 8 of a feature block, read during the call
    };
    std::vector<Seen> seen;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // 0xEE stays in the record when the message is not a feature block or carries no pointer,
        // which keeps it apart from the expected 1.
        BYTE valid = 0xEE;
        if (msg == WM_COMM_INFO && wParam == WPARAM_COMM_FUNCFLAGS && lParam)
            valid = reinterpret_cast<const stMcuFuncFlags*>(lParam)->byValid;
        seen.push_back({msg, wParam, valid});
        return 1;
    }
};

HRESULT Register(IUnknown* parser, CQMRPage* page, bool on) {
    return qmr::testing::SetEventCallBack(parser, &CQMRPage::OnMcuEventCallBack, page, on);
}

} // namespace

TEST(FrameworkReports, the_feature_block_reaches_the_page_window_procedure_before_request_info_returns) {
    qmr::testing::TempDevice device;
    qmr::unit::SimUnit::Instance().Restart();
    IQMRCommParser* comm = nullptr;
    ASSERT_EQ(S_OK, qmr::testing::CreateParser(device, "QMRCommParser.dll", CLSID_QMRCommParser,
                                               IID_IQMRCommParser, &comm));
    ReportPage page;
    ASSERT_EQ(S_OK, Register(comm, &page, true));
    comm->RequestInfo(WPARAM_COMM_FUNCFLAGS);
    // No message loop runs between the request and this check, so the report must have been
    // delivered synchronously.
    ASSERT_EQ(1u, page.seen.size());
    EXPECT_EQ(WM_COMM_INFO, page.seen[0].msg);
    EXPECT_EQ(1, page.seen[0].validByte);

    // The page unregisters in its destructor; after that the unit's reports reach nobody.
    ASSERT_EQ(S_OK, Register(comm, &page, false));
    qmr::unit::SimUnit::Instance().Inject(qmr::unit::Server::Comm,
                                          qmr::unit::Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCE, 2));
    EXPECT_EQ(1u, page.seen.size());
    comm->Release();
}
