// CDCParser.dll: the CD changer parser, asked by the tip strip for the state of its source.
#include "ParserObject.h"
#include "ServerExports.h"

class CQMRCdcParser final : public qmr::parsers::ParserObject<IQMRCdcParser> {
public:
    CQMRCdcParser() : ParserObject(qmr::unit::Server::Cdc) {}

    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    // (WM_CDC_INFO, code, 0): a request for a report with wParam code.
    STDMETHODIMP SendCommand(UINT message, WPARAM code, LPARAM argument) override {
        if (message != WM_CDC_INFO)
            return Refuse(L"SendCommand to another message");
        return Request(static_cast<UINT>(code), argument);
    }
};

QMR_PARSER_SERVER_EXPORTS(CQMRCdcParser, CLSID_QMRCdcParser, QMR_CDCPARSER_SERVER, L"QMR CD changer parser",
                          nullptr)
