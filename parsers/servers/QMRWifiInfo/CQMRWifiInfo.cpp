// QMRWifiInfo.dll: the Wi-Fi parser, network commands and requests.
#include "ParserObject.h"
#include "ServerExports.h"

class CQMRWifiInfo final : public qmr::parsers::ParserObject<IQMRWifiInfo> {
public:
    CQMRWifiInfo() : ParserObject(qmr::unit::Server::Wifi) {}

    // The first argument is the parser's report message; the command is the unit's kind.
    STDMETHODIMP SendCommand(UINT message, WPARAM command, LPARAM argument) override {
        if (message != WM_WIFI_INFO)
            return Refuse(L"SendCommand to another message");
        return Send(L"SendCommand", static_cast<UINT>(command), command, argument);
    }
    STDMETHODIMP RequestInfo(UINT code, LPARAM argument) override { return Request(code, argument); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRWifiInfo, CLSID_QMRWifiInfo, QMR_WIFIINFO_SERVER, L"QMR Wi-Fi parser", nullptr)
