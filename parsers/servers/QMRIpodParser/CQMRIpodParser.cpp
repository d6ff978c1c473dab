// QMRIpodParser.dll: the iPod parser, asked by the tip strip for the state of its source.
#include "ParserObject.h"
#include "ServerExports.h"

class CQMRIpodParser final : public qmr::parsers::ParserObject<IQMRIpodParser> {
public:
    CQMRIpodParser() : ParserObject(qmr::unit::Server::Ipod) {}

    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP RequestInfo(UINT code) override { return Request(code, 0); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRIpodParser, CLSID_QMRIpodParser, QMR_IPODPARSER_SERVER, L"QMR iPod parser",
                          nullptr)
