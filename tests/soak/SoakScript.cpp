// SoakScript: random host script lines, well-formed and malformed, from the unit's table of report shapes.
#include "SoakScript.h"

#include "qmr/host/Host.h"
#include "qmr/unit/UnitTypes.h"

#include <cstdio>

namespace qmr::soak {
namespace {

// The script name of the server whose reports carry message (the television's come through the common
// parser), or empty.
std::string ServerOfMessage(UINT message) {
    // The first server whose report message matches wins. A message that matches none gets the
    // Comm server's stem, so the caller always has a name to put in the line.
    for (int s = 0; s < unit::kServerCount; ++s)
        if (unit::ReportMessage(static_cast<unit::Server>(s)) == message)
            return host::ServerFileStem(s);
    return host::ServerFileStem(static_cast<int>(unit::Server::Comm));
}

} // namespace

SoakScript::SoakScript(uint32_t seed, std::vector<UINT> subPages)
    : m_random(seed), m_subPages(std::move(subPages)) {}

// One draw from 0 to 99 is tested against rising limits, so each kind's share is the gap between
// two limits: touches get 35 - 8 = 27 in 100, plain reports 85 - 48 = 37. Moving one limit changes
// the share on both sides of it.
std::string SoakScript::Next() {
    const int pick = Below(100);
    if (pick < 8)
        return Switch();
    if (pick < 35)
        return Touch();
    if (pick < 45)
        return Tip();
    if (pick < 48)
        return Below(2) ? "iconbar on" : "iconbar off";
    if (pick < 85)
        return Report("report");
    if (pick < 90)
        return Report("answer");
    // One wait in four may run up to 5999, the others stay below 300.
    return "wait " + std::to_string(Below(4) == 0 ? Below(6000) : Below(300));
}

std::string SoakScript::Switch() {
    // The empty test must come first: the indexed draw below needs at least one sub-page. One
    // switch in ten ignores the list, so numbers that make no page are tried too.
    if (m_subPages.empty() || Below(10) == 0)
        return "switch " + std::to_string(Below(32));
    return "switch " +
           std::to_string(m_subPages[static_cast<size_t>(Below(static_cast<int>(m_subPages.size())))]);
}

std::string SoakScript::Touch() {
    // Mostly on the screen, now and then just off it.
    auto coordinate = [this](int size) { return std::to_string(Below(size + 40) - 20); };
    // An 800 wide screen gives x from -20 to 819, and 480 gives y from -20 to 499.
    const std::string point = coordinate(800) + " " + coordinate(480);
    // The finger state outlives the call, so a down, its moves and its up are spread over several
    // touch lines, with other kinds of line in between. A whole "touch" leaves the state alone.
    if (!m_fingerDown) {
        if (Below(3) == 0)
            return "touch " + point;
        m_fingerDown = true;
        return "down " + point;
    }
    if (Below(3) == 0) {
        m_fingerDown = false;
        return "up " + point;
    }
    return "move " + point;
}

std::string SoakScript::Tip() {
    std::string line = "tip";
    for (int slot = 0; slot < 3; ++slot) {
        const int show = Below(3) == 0 ? 0 : 1;
        // Usually -1 to 40; one in twenty is any 32-bit number, negative ones included.
        const int kind = Below(20) == 0 ? static_cast<int>(m_random()) : Below(42) - 1;
        line += " " + std::to_string(show) + " " + std::to_string(kind);
    }
    return line;
}

std::string SoakScript::Report(const char* verb) {
    const std::vector<unit::ReportShape>& shapes = unit::ReportShapes();
    if (Below(10) == 0) { // a code no row knows, on any server that reports
        int server = 0;
        // Servers with no report message are drawn again, so this ends only if at least one server
        // has one.
        do
            server = Below(unit::kServerCount);
        while (unit::ReportMessage(static_cast<unit::Server>(server)) == 0);
        const int carries = Below(4);
        return std::string(verb) + " " + host::ServerFileStem(server) + " " + std::to_string(Below(4000)) +
               " " + Payload(carries, static_cast<size_t>(Below(64)));
    }
    const unit::ReportShape& shape = shapes[static_cast<size_t>(Below(static_cast<int>(shapes.size())))];
    // Three in four well-formed, the rest any kind of payload.
    int carries = static_cast<int>(shape.carries);
    size_t size = shape.size;
    if (Below(4) == 0) {
        carries = Below(4);
        // Half of these sizes lie near the real one: a 12-byte shape gives 0 to 19. Only record
        // payloads use the size.
        size = static_cast<size_t>(Below(2) ? Below(static_cast<int>(shape.size) + 8) : Below(600));
    }
    // A textAt of SIZE_MAX marks a record without a text pointer. Random bytes in that pointer's
    // place would be a wild address for whoever reads the text.
    if (carries == static_cast<int>(unit::Carries::Record) && shape.textAt != SIZE_MAX &&
        size == shape.size) {
        // A whole station record: its text pointer null, as a script can only give it.
        std::string hex = Hex(shape.textAt);
        hex += std::string(2 * sizeof(void*), '0');
        // The test keeps the unsigned subtraction from wrapping when the pointer is the record's
        // last field. With 8-byte pointers, size 24 and textAt 8 leave 8 bytes to fill.
        if (size > shape.textAt + sizeof(void*))
            hex += Hex(size - shape.textAt - sizeof(void*));
        return std::string(verb) + " " + ServerOfMessage(shape.message) + " " + std::to_string(shape.wParam) +
               " bytes " + hex;
    }
    return std::string(verb) + " " + ServerOfMessage(shape.message) + " " + std::to_string(shape.wParam) +
           " " + Payload(carries, size);
}

std::string SoakScript::Payload(int carries, size_t size) {
    switch (static_cast<unit::Carries>(carries)) {
    case unit::Carries::Value:
        return "int " + Number();
    case unit::Carries::Address:
        return Below(2) ? "int 0" : "int " + Number();
    case unit::Carries::GpsMonitor: // a script's value or bytes there are refused, but the null record
        return Below(2) ? "int " + Number() : "bytes " + Hex(static_cast<size_t>(1 + Below(64)));
    case unit::Carries::Text:
        if (Below(5) == 0) { // as record bytes, terminated or not
            std::string hex = Hex(static_cast<size_t>(Below(40)));
            if (Below(2))
                hex += std::string(2 * sizeof(WCHAR), '0');
            // With no digits to follow "bytes", a null value is sent instead.
            return hex.empty() ? "int 0" : "bytes " + hex;
        }
        return "text \"" + Text(static_cast<size_t>(Below(12) == 0 ? 200 + Below(200) : Below(24))) + "\"";
    case unit::Carries::Record:
        break;
    }
    return size == 0 ? "int 0" : "bytes " + Hex(size);
}

std::string SoakScript::Number() {
    switch (Below(4)) {
    case 0:
        return std::to_string(Below(4) - 1);
    case 1:
        return std::to_string(Below(400));
    case 2:
        return std::to_string(static_cast<int32_t>(m_random()));
    default:
        return std::to_string(Below(40));
    }
}

std::string SoakScript::Hex(size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        // Small numbers, all-ones and any byte, in about equal parts.
        const int kind = Below(3);
        const unsigned b = kind == 0   ? static_cast<unsigned>(Below(4))
                           : kind == 1 ? 0xFFu
                                       : m_random() & 0xFFu;
        char two[3];
        // The mask and the small ranges keep b within two digits, which with the terminator fill
        // the buffer.
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

std::string SoakScript::Text(size_t characters) {
    static const char kChars[] = "abcXYZ019 -_:/.%s%n\\\\";
    std::string out;
    for (size_t i = 0; i < characters; ++i) {
        // The - 1 leaves out the terminator. The set has no double quote, so the text cannot end
        // its quoted argument early.
        const char c = kChars[Below(sizeof kChars - 1)];
        if (c == '\\') {
            // Doubled, so that a backslash drawn last does not pair with the closing quote; the
            // result can be longer than the count asked for.
            out += "\\\\";
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace qmr::soak
