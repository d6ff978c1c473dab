// QMRSetAudioParser.dll: the audio parser, level keys, slider values and capability records.
#include "ParserObject.h"
#include "ServerExports.h"

using qmr::unit::KeyAction;

// Maps the audio interface onto the unit's key, request and send operations through the
// ParserObject base, tagged with the Audio server. No level is kept here; values go straight on.
class CQMRAudioParser final : public qmr::parsers::ParserObject<IQMRAudioParser> {
public:
    CQMRAudioParser() : ParserObject(qmr::unit::Server::Audio) {}

    STDMETHODIMP KeyDown(UINT key) override { return Key(KeyAction::Down, key); }
    STDMETHODIMP KeyHold(UINT key) override { return Key(KeyAction::Hold, key); }
    STDMETHODIMP KeyUp(UINT key) override { return Key(KeyAction::Up, key); }
    STDMETHODIMP Reserved6() override { return Refuse(L"slot 6"); }
    STDMETHODIMP RequestInfo(UINT code, LPARAM argument) override { return Request(code, argument); }
    // The item travels as the command and the value as lParam, with wParam always 0; the value's
    // range is not checked here.
    STDMETHODIMP SetAudioValue(UINT item, LONG value) override {
        return Send(L"SetAudioValue", item, 0, value);
    }
};

QMR_PARSER_SERVER_EXPORTS(CQMRAudioParser, CLSID_QMRAudioParser, QMR_AUDIOPARSER_SERVER, L"QMR audio parser",
                          nullptr)
