// QMRBluetoothParser.dll: the bluetooth parser, the call tip's keys and the call, version and tip reports.
#include "ParserObject.h"
#include "ServerExports.h"

using qmr::unit::KeyAction;

// Passes bluetooth key presses, key releases and report requests to the unit through the
// ParserObject base, tagged with the Bluetooth server. The class keeps no state of its own.
// Interface slots without a known use go to Refuse with their number, so a call to one can be told
// apart.
class CQMRBluetoothParser final : public qmr::parsers::ParserObject<IQMRBluetoothParser> {
public:
    CQMRBluetoothParser() : ParserObject(qmr::unit::Server::Bluetooth) {}

    // Slots count from 3 because IUnknown takes 0 to 2; KeyDown is therefore slot 4 and KeyUp slot
    // 6.
    STDMETHODIMP Reserved3() override { return Refuse(L"slot 3"); }
    STDMETHODIMP KeyDown(UINT key) override { return Key(KeyAction::Down, key); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP KeyUp(UINT key) override { return Key(KeyAction::Up, key); }
    STDMETHODIMP Reserved7() override { return Refuse(L"slot 7"); }
    STDMETHODIMP Reserved8() override { return Refuse(L"slot 8"); }
    STDMETHODIMP Reserved9() override { return Refuse(L"slot 9"); }
    STDMETHODIMP Reserved10() override { return Refuse(L"slot 10"); }
    STDMETHODIMP Reserved11() override { return Refuse(L"slot 11"); }
    // This interface carries no argument, so the request goes out with 0.
    STDMETHODIMP RequestInfo(UINT code) override { return Request(code, 0); }
};

QMR_PARSER_SERVER_EXPORTS(CQMRBluetoothParser, CLSID_QMRBluetoothParser, QMR_BLUETOOTHPARSER_SERVER,
                          L"QMR bluetooth parser", nullptr)
