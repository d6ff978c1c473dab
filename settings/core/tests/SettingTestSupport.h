// Shared by the settings page tests: a device with the unit's parser servers, a page window, the host's
// control callback and the common parser the host hands in.
#pragma once

#include "qmr/testing/TestCtrlHost.h"
#include "qmr/testing/StubProcessor.h"
#include <windows.h>

#include <QMRPage.h>
#include <QMRProcessor.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRParserEvent.h>
#include <parsers/QMRSettingParser.h>

#include "CreateParserObject.h"
#include "qmr/clock.h"
#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/unit/SimUnit.h"
#include "qmr/window.h"

#include <filesystem>
#include <string>
#include <vector>

namespace settingtest {

enum class SettingServer { Installed, Missing };

// Copies a built server library into the device's \Windows without registering it: pages register a
// server themselves when its first creation fails.
inline void InstallServer(const qmr::testing::TempDevice& device, const std::string& fileName) {
    device.makeDir("Windows");
    std::filesystem::copy_file(std::string(QMR_PARSER_SERVER_DIR) + "/" + fileName,
                               device.fs() / "Windows" / fileName,
                               std::filesystem::copy_options::overwrite_existing);
}

// A throw-away device holding the common parser and (unless told otherwise) the setting parser, with the
// unit's call log and the debug log emptied and the clock virtual.
class SettingDevice : public qmr::testing::TempDevice {
public:
    explicit SettingDevice(SettingServer setting = SettingServer::Installed) {
        makeDir("Windows");
        InstallServer(*this, "QMRCommParser.dll");
        if (setting == SettingServer::Installed)
            InstallServer(*this, "QMRSettingParse.dll");
        qmr::clock::UseVirtual();
        qmr::unit::SimUnit::Instance().Restart();
        qmr::unit::SimUnit::Instance().ClearCalls();
        qmr::debuglog::Clear();
    }
};

// The host's control callback: a control event goes to the page the host holds (the context).
inline void HostCtrlCallBack(IQMRCtrlBase* ctrl, GUID, UINT event, void* context, UINT value) {
    if (context != nullptr)
        static_cast<CQMRPage*>(context)->OnCtrlEvent(ctrl, event, value);
}

// The common parser as the host makes it and hands it in with kind 2 (the caller releases it).
inline IQMRCommParser* MakeCommParser() {
    void* object = nullptr;
    CreateParserObject(&object, QMR_COMMPARSER_SERVER, nullptr, &CLSID_QMRCommParser, &IID_IQMRCommParser);
    qmr::debuglog::Clear();
    return static_cast<IQMRCommParser*>(object);
}

// A top-level 800x480 window standing in for the host's page window.
inline HWND MakePageWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = ::DefWindowProcW;
        cls.lpszClassName = L"QmrSettingTestPage";
        RegisterClassW(&cls);
        registered = true;
    }
    return CreateWindowExW(0, L"QmrSettingTestPage", L"page", 0, 0, 0, 800, 480, nullptr, nullptr, nullptr,
                           nullptr);
}

// The host's image loader and control host (kind 0).
using TestImageLoader = qmr::testing::TestCtrlHost;

// The host's system processor (kind 255).
using TestProcessor = qmr::testing::StubProcessor;

// The key calls one server received, as "KeyDown 7".
inline std::vector<std::string> KeyCalls(qmr::unit::Server server) {
    std::vector<std::string> keys;
    for (const qmr::unit::CallRecord& call : qmr::unit::SimUnit::Instance().Calls()) {
        if (call.server != server || call.operation.rfind(L"Key", 0) != 0)
            continue;
        std::string line(call.operation.begin(), call.operation.end());
        for (int64_t arg : call.args)
            line += " " + std::to_string(arg);
        keys.push_back(line);
    }
    return keys;
}

// Calls of one operation on one server (any arguments).
inline std::vector<qmr::unit::CallRecord> CallsOf(qmr::unit::Server server, const std::wstring& operation) {
    std::vector<qmr::unit::CallRecord> found;
    for (const qmr::unit::CallRecord& call : qmr::unit::SimUnit::Instance().Calls())
        if (call.server == server && call.operation == operation)
            found.push_back(call);
    return found;
}

// The host registers its page with the common parser so that the parser's reports reach the page.
inline void SetReportRegistration(IQMRCommParser* comm, CQMRPage* page, bool on) {
    if (comm == nullptr)
        return;
    IQMRParserEvent* event = nullptr;
    if (FAILED(comm->QueryInterface(IID_IQMRParserEvent, reinterpret_cast<void**>(&event))))
        return;
    if (on)
        event->RegisterEventCallBack(0, &CQMRPage::OnMcuEventCallBack, page);
    else
        event->UnregisterEventCallBack(0, &CQMRPage::OnMcuEventCallBack, page);
    event->Release();
}

} // namespace settingtest
