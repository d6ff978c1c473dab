// QMRRadioParser.dll: the radio parser, asked by the tip strip for the state of its source.
#include "ParserObject.h"
#include "ServerExports.h"

// Forwards report requests for the radio to the unit through the ParserObject base, tagged with
// the Radio server. The other interface slots are refused by number.
class CQMRRadioParser final : public qmr::parsers::ParserObject<IQMRRadioParser> {
public:
    CQMRRadioParser() : ParserObject(qmr::unit::Server::Radio) {}

    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP Reserved6() override { return Refuse(L"slot 6"); }
    STDMETHODIMP Reserved7() override { return Refuse(L"slot 7"); }
    // Slot 8, after the refused 3 to 7. The interface has no argument, so 0 is passed.
    STDMETHODIMP RequestInfo(UINT code) override { return Request(code, 0); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRRadioParser, CLSID_QMRRadioParser, QMR_RADIOPARSER_SERVER, L"QMR radio parser",
                          nullptr)
