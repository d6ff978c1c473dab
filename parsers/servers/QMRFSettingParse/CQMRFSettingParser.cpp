// QMRFSettingParse.dll: the factory-settings parser, its keys and its item query.
#include "ParserObject.h"
#include "ServerExports.h"

using qmr::unit::KeyAction;

// Offers two interfaces from one object, one for keys and one for reading items, both served by
// the ParserObject base under the FSetting server. It adds no state or checks of its own.
class CQMRFSettingParser final : public qmr::parsers::ParserObject<IQMRFSettingParser, IQMRFSettingQuery> {
public:
    CQMRFSettingParser() : ParserObject(qmr::unit::Server::FSetting) {}

    STDMETHODIMP KeyDown(UINT key) override { return Key(KeyAction::Down, key); }
    STDMETHODIMP KeyHold(UINT key) override { return Key(KeyAction::Hold, key); }
    STDMETHODIMP KeyUp(UINT key) override { return Key(KeyAction::Up, key); }
    // Returns a BOOL, not an HRESULT, so success is non-zero here and a test with SUCCEEDED would
    // be wrong.
    STDMETHODIMP_(BOOL) GetSetting(UINT kind, void* buffer, UINT byteCount) override {
        return Get(kind, buffer, byteCount);
    }
};

QMR_PARSER_SERVER_EXPORTS(CQMRFSettingParser, CLSID_QMRFSettingParser, QMR_FSETTINGPARSER_SERVER,
                          L"QMR factory settings parser", nullptr)
