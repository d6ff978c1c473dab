// QMRSatRadioParser.dll: the satellite radio parser, asked by the tip strip for the state of its source.
#include "ParserObject.h"
#include "ServerExports.h"

class CQMRSatRadioParser final : public qmr::parsers::ParserObject<IQMRSatRadioParser> {
public:
    CQMRSatRadioParser() : ParserObject(qmr::unit::Server::SatRadio) {}

    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP Reserved6() override { return Refuse(L"slot 6"); }
    STDMETHODIMP RequestInfo(UINT code) override { return Request(code, 0); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRSatRadioParser, CLSID_QMRSatRadioParser, QMR_SATRADIOPARSER_SERVER,
                          L"QMR satellite radio parser", nullptr)
