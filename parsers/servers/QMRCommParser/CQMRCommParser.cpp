// QMRCommParser.dll: the common parser, menu and touch keys, unit-wide information and commands.
#include "ParserObject.h"
#include "ServerExports.h"

using qmr::unit::KeyAction;

// Turns calls on the common parser's interface into key actions, report requests and commands for
// the unit, tagged with the Comm server. The work is done by the ParserObject base, and this class
// only picks the action and fills in the arguments. Slots without a known use are refused by
// number.
class CQMRCommParser final : public qmr::parsers::ParserObject<IQMRCommParser> {
public:
    CQMRCommParser() : ParserObject(qmr::unit::Server::Comm) {}

    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP Reserved6() override { return Refuse(L"slot 6"); }
    STDMETHODIMP Reserved7() override { return Refuse(L"slot 7"); }
    STDMETHODIMP Reserved8() override { return Refuse(L"slot 8"); }
    STDMETHODIMP Reserved9() override { return Refuse(L"slot 9"); }
    // Slots 10 to 12, between the refused 9 and 13. A press is three separate actions, and the
    // caller is the one who sends each of them.
    STDMETHODIMP KeyDown(UINT key) override { return Key(KeyAction::Down, key); }
    STDMETHODIMP KeyHold(UINT key) override { return Key(KeyAction::Hold, key); }
    STDMETHODIMP KeyUp(UINT key) override { return Key(KeyAction::Up, key); }
    STDMETHODIMP Reserved13() override { return Refuse(L"slot 13"); }
    STDMETHODIMP Reserved14() override { return Refuse(L"slot 14"); }
    STDMETHODIMP Reserved15() override { return Refuse(L"slot 15"); }
    STDMETHODIMP RequestInfo(UINT code) override { return Request(code, 0); }
    // The text names the operation for the base; the command and both parameters pass through
    // unchanged.
    STDMETHODIMP SendCommand(UINT command, WPARAM wParam, LPARAM lParam) override {
        return Send(L"SendCommand", command, wParam, lParam);
    }
};

QMR_PARSER_SERVER_EXPORTS(CQMRCommParser, CLSID_QMRCommParser, QMR_COMMPARSER_SERVER, L"QMR common parser",
                          nullptr)
