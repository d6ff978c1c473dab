// Fuzz target: reports of any code and payload through the unit; whatever it delivers must be readable
// as its code's row says (a record's bytes, a text up to its terminator).
#include "qmr/unit/SimUnit.h"

#include "qmr/debuglog.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

using namespace qmr::unit;

unsigned g_sink; // read at the end, so the reads are kept

LRESULT Read(UINT message, WPARAM wParam, LPARAM lParam, void*) {
    const ReportShape* shape = FindReportShape(message, wParam);
    if (shape == nullptr || lParam == 0)
        return 1;
    const BYTE* p = reinterpret_cast<const BYTE*>(lParam);
    if (shape->carries == Carries::Record) {
        for (size_t i = 0; i < shape->size; ++i)
            g_sink += p[i];
        if (shape->textAt != SIZE_MAX) {
            const WCHAR* text = nullptr;
            std::memcpy(&text, p + shape->textAt, sizeof text);
            if (text != nullptr)
                g_sink += static_cast<unsigned>(wcslen(text));
        }
    } else if (shape->carries == Carries::Text) {
        g_sink += static_cast<unsigned>(wcslen(reinterpret_cast<const WCHAR*>(lParam)));
    }
    return 1;
}

} // namespace

// Input: server, kind (value / record / text / a record with the unit's text), code (2 bytes), payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    static SimUnit::ObjectId objects[kServerCount] = {};
    SimUnit& unit = SimUnit::Instance();
    if (objects[0] == 0) {
        qmr::debuglog::EchoOff();
        for (int s = 0; s < kServerCount; ++s) {
            objects[s] = unit.Attach(static_cast<Server>(s));
            unit.RegisterCallBack(objects[s], &Read, nullptr);
        }
    }
    const auto server = static_cast<Server>(data[0] % kServerCount);
    const UINT message = ReportMessage(server);
    const WPARAM code = static_cast<WPARAM>(data[2] | data[3] << 8);
    const std::vector<BYTE> payload(data + 4, data + size);
    Report report;
    switch (data[1] % 4) {
    case 0: {
        int64_t value = 0;
        if (!payload.empty())
            std::memcpy(&value, payload.data(), std::min(payload.size(), sizeof value));
        report = Report::Value(message, code, static_cast<LPARAM>(value));
        break;
    }
    case 1:
        report = Report::Record(message, code, payload);
        break;
    case 2: {
        std::wstring text;
        for (BYTE b : payload)
            text.push_back(static_cast<wchar_t>(b));
        report = Report::Text(message, code, text);
        break;
    }
    default:
        report = Report::Record(message, code, payload);
        report.textPointerAt = payload.empty() ? 0 : payload[0] % 32;
        report.text = L"station";
        break;
    }
    unit.Inject(server, report);
    unit.Queue(server, report);
    unit.Pump();
    qmr::debuglog::Clear();
    return static_cast<int>(g_sink & 0); // libFuzzer wants 0; the sum keeps the reads
}
