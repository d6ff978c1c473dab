// QMRDVDNEWParser.dll: the disc player parser, asked by the tip strip for the state of its source.
#include "ParserObject.h"
#include "ServerExports.h"

class CQMRDvdParser final : public qmr::parsers::ParserObject<IQMRDvdParser> {
public:
    CQMRDvdParser() : ParserObject(qmr::unit::Server::Dvd) {}

    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP Reserved6() override { return Refuse(L"slot 6"); }
    STDMETHODIMP RequestInfo(UINT code, LPARAM argument) override { return Request(code, argument); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRDvdParser, CLSID_QMRDvdParser, QMR_DVDPARSER_SERVER, L"QMR disc player parser",
                          nullptr)
