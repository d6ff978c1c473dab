// Fuzz entry: reports of every server and code, well-sized and malformed, through the simulated unit to
// whatever page registered for them (the settings sub-page the input opens, the main menu, the tip strip
// with the tips the input shows), as a parser's report reaches them.
// Input: sub-page, three tip kinds, then reports of [row] [form] [length] [payload...] each.
#include "FuzzHost.h"

#include "qmr/unit/SimUnit.h"

#include <QMRTipMsg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qmr::unit;

const UINT kSubPages[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 20};
// Pages with a worker thread (the media search, the picture scans): closed at the end of each input.
bool HasWorker(UINT subPage) {
    return subPage == 3 || subPage == 12 || subPage == 13;
}
constexpr size_t kMaxReports = 16;

// The server whose reports carry message (the television's come through the common parser).
Server ServerOf(UINT message) {
    for (int s = 0; s < kServerCount; ++s)
        if (ReportMessage(static_cast<Server>(s)) == message)
            return static_cast<Server>(s);
    return Server::Comm;
}

// Reads the input front to back; past its end every byte is 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::vector<BYTE> Take(size_t n) {
        n = std::min(n, m_size - std::min(m_at, m_size));
        std::vector<BYTE> out(m_data + m_at, m_data + m_at + n);
        m_at += n;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::wstring TextOf(const std::vector<BYTE>& bytes) {
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8));
    return text;
}

// One report of the row: form 0 well-sized (the row's record, text or value), 1 a record of the payload's
// size, 2 a value, 3 a text, 4 a value or text of any code below 256 of the row's message (most codes
// without a row carry a value).
Report MakeReport(const ReportShape& shape, uint8_t form, std::vector<BYTE> payload) {
    int64_t value = 0;
    if (!payload.empty())
        std::memcpy(&value, payload.data(), std::min(payload.size(), sizeof value));
    switch (form % 5) {
    case 0:
        switch (shape.carries) {
        case Carries::Value:
        case Carries::Address: // from outside only the null one
            return Report::Value(shape.message, shape.wParam, shape.carries == Carries::Value ? value : 0);
        case Carries::Text:
            return Report::Text(shape.message, shape.wParam, TextOf(payload));
        case Carries::GpsMonitor: {
            std::vector<std::wstring> texts(kGpsMonitorTexts);
            for (size_t i = 0; i < payload.size(); ++i)
                texts[i % kGpsMonitorTexts].push_back(static_cast<wchar_t>(payload[i]));
            return Report::GpsMonitor(std::move(texts));
        }
        case Carries::Record:
            break;
        }
        payload.resize(shape.size);
        if (shape.textAt != SIZE_MAX) {
            std::memset(payload.data() + shape.textAt, 0, sizeof(void*));
            Report r = Report::Record(shape.message, shape.wParam, std::move(payload));
            r.textPointerAt = shape.textAt;
            r.text = L"fuzz text";
            return r;
        }
        return Report::Record(shape.message, shape.wParam, std::move(payload));
    case 1:
        return Report::Record(shape.message, shape.wParam, std::move(payload));
    case 2:
        return Report::Value(shape.message, shape.wParam, value);
    case 3:
        return Report::Text(shape.message, shape.wParam, TextOf(payload));
    default: {
        const WPARAM code = payload.empty() ? 0 : payload[0];
        if (form & 0x80)
            return Report::Text(shape.message, code, TextOf(payload));
        return Report::Value(shape.message, code, value >> 8);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UINT shown = 0;
    qmr::fuzz::FuzzHost& fuzz = qmr::fuzz::FuzzHost::Get();
    Bytes in(data, size);
    const UINT subPage = kSubPages[in.Next() % std::size(kSubPages)];
    if (subPage != shown) {
        fuzz.Switch(subPage);
        shown = subPage;
    }
    stTipCommand tips = {};
    for (int slot = 0; slot < 3; ++slot) {
        const int kind = in.Next() % 43 - 1;
        tips.show[slot] = kind != 0 ? 1 : 0;
        tips.kind[slot] = kind;
    }
    std::string error;
    fuzz.host().TipCommand(tips, error);
    fuzz.host().Turn();

    const std::vector<ReportShape>& shapes = ReportShapes();
    SimUnit& unit = SimUnit::Instance();
    for (size_t n = 0; n < kMaxReports && !in.AtEnd(); ++n) {
        const ReportShape& shape = shapes[in.Next() % shapes.size()];
        const uint8_t form = in.Next();
        std::vector<BYTE> payload = in.Take(in.Next());
        unit.Inject(ServerOf(shape.message), MakeReport(shape, form, std::move(payload)));
        fuzz.host().Turn();
    }
    if (HasWorker(shown)) {
        fuzz.CloseSubPage();
        shown = qmr::fuzz::FuzzHost::kNoSubPage;
    }
    qmr::fuzz::FuzzHost::EndInput();
    return 0;
}
