// QMRSettingParse.dll: the setting parser, keys and settings of every settings page.
#include "ParserObject.h"
#include "ServerExports.h"

using qmr::unit::KeyAction;

// Joins the setting interface and its query interface in one object and forwards both to the unit
// through the ParserObject base, tagged with the Setting server. Settings are written with
// SendSetting and read in two ways: copied into a buffer, or asked for as a report.
class CQMRSettingParser final : public qmr::parsers::ParserObject<IQMRSettingParser, IQMRSettingQuery> {
public:
    CQMRSettingParser() : ParserObject(qmr::unit::Server::Setting) {}

    STDMETHODIMP KeyDown(UINT key) override { return Key(KeyAction::Down, key); }
    STDMETHODIMP KeyHold(UINT key) override { return Key(KeyAction::Hold, key); }
    STDMETHODIMP KeyUp(UINT key) override { return Key(KeyAction::Up, key); }
    STDMETHODIMP SendSetting(UINT kind, WPARAM wParam, LPARAM lParam) override {
        return Send(L"SendSetting", kind, wParam, lParam);
    }

    // The caller owns the buffer and states its size in bytes; the result is a BOOL, so 0 means
    // failure.
    STDMETHODIMP_(BOOL) GetSetting(UINT kind, void* buffer, UINT byteCount) override {
        return Get(kind, buffer, byteCount);
    }
    STDMETHODIMP RequestInfo(UINT kind, LPARAM argument) override { return Request(kind, argument); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRSettingParser, CLSID_QMRSettingParser, QMR_SETTINGPARSER_SERVER,
                          L"QMR setting parser", nullptr)
