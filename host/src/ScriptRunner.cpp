// ScriptRunner: parses script lines and drives the host with them.
#include "qmr/host/ScriptRunner.h"

#include "qmr/host/TipKinds.h"

#include <qmr/debuglog.h>
#include <qmr/text.h>
#include <qmr/unit/SimUnit.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace qmr::host {

namespace {
// Splits on blanks; "..." is one word with \" \\ \n \t escapes (kept with a leading quote mark).
bool Split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // Words are added to the end of the list. A line that is blank or only a comment succeeds with
    // no words, and "tap 12 # note" gives "tap" and "12".
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word could start; in a#b the mark is part of the word.
        if (c == '#')
            break;
        if (c == '"') {
            // The mark lets later checks tell quoted text from a bare word: Number refuses such a
            // word, and the text kind demands it.
            std::string word = "\"";
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A character after a backslash that is neither n nor t stands for itself, which
                // covers the quote and the backslash. A backslash at the very end of the line is
                // kept as an ordinary character, and the text then counts as unterminated.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    word.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
                } else {
                    word.push_back(d);
                }
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            words.push_back(word);
            continue;
        }
        // A bare word runs to the next blank, so a quote inside it has no special meaning.
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

// A word as written, without the mark Split leaves on a quoted one.
std::string Unquoted(const std::string& word) {
    return !word.empty() && word[0] == '"' ? word.substr(1) : word;
}

// The whole word must be a number within the given range, otherwise value is left alone. Base 0
// allows other notations: "0x10" is 16, and a leading zero means octal, so "010" is 8.
bool Number(const std::string& word, long long& value, long long min, long long max) {
    if (word.empty() || word[0] == '"')
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(word.c_str(), &end, 0);
    if (errno != 0 || end == word.c_str() || *end != '\0' || v < min || v > max)
        return false;
    value = v;
    return true;
}

// Takes two digits for each byte, in either case: "0a1F" gives 10 and 31. An empty word or an odd
// number of digits is refused. A bad digit later on can leave earlier bytes in the list, so
// callers use it only on success.
bool HexBytes(const std::string& word, std::vector<BYTE>& bytes) {
    if (word.empty() || word.size() % 2 != 0)
        return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < word.size(); i += 2) {
        int hi = nibble(word[i]), lo = nibble(word[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

// words[at..]: "int N" | "text \"...\"" | "bytes HEX" into a report of the server's message.
bool ParseValue(const std::vector<std::string>& words, size_t at, UINT message, WPARAM wParam,
                unit::Report& report, std::string& error) {
    // The value must be exactly the last two words, so trailing words are refused too. With at = 3
    // the line has five words.
    if (words.size() != at + 2) {
        error = "expected a value: int N, text \"...\" or bytes HEX";
        return false;
    }
    const std::string& kind = words[at];
    const std::string& v = words[at + 1];
    if (kind == "int") {
        long long n = 0;
        // The range spans signed and unsigned 32-bit values, so both -1 and 0xFFFFFFFF can be
        // written.
        if (!Number(v, n, INT32_MIN, UINT32_MAX)) {
            error = "bad number '" + v + "'";
            return false;
        }
        report = unit::Report::Value(message, wParam, static_cast<LPARAM>(n));
        return true;
    }
    if (kind == "text") {
        if (v.empty() || v[0] != '"') {
            error = "text needs a quoted value";
            return false;
        }
        // Drops the quote mark that Split left at the front and reads the rest as UTF-8.
        report = unit::Report::Text(message, wParam, qmr::WideFromUtf8(v.substr(1)));
        return true;
    }
    if (kind == "bytes") {
        std::vector<BYTE> bytes;
        if (!HexBytes(v, bytes)) {
            error = "bad hex bytes '" + v + "'";
            return false;
        }
        report = unit::Report::Record(message, wParam, std::move(bytes));
        return true;
    }
    error = "unknown value kind '" + kind + "' (int, text or bytes)";
    return false;
}

// words[at..]: "int N" (an int32, little-endian) | "bytes HEX": a GetSetting record.
bool ParseRecord(const std::vector<std::string>& words, size_t at, std::vector<BYTE>& record,
                 std::string& error) {
    // Takes the same two-word form as ParseValue, but without the text kind.
    if (words.size() != at + 2 || (words[at] != "int" && words[at] != "bytes")) {
        error = "expected a record: int N or bytes HEX";
        return false;
    }
    const std::string& v = words[at + 1];
    if (words[at] == "bytes") {
        if (!HexBytes(v, record)) {
            error = "bad hex bytes '" + v + "'";
            return false;
        }
        return true;
    }
    long long n = 0;
    if (!Number(v, n, INT32_MIN, UINT32_MAX)) {
        error = "bad number '" + v + "'";
        return false;
    }
    // The conversion wraps negative numbers, so -2 is stored as FE FF FF FF, while 258 becomes 02
    // 01 00 00.
    auto u = static_cast<uint32_t>(n);
    record = {BYTE(u), BYTE(u >> 8), BYTE(u >> 16), BYTE(u >> 24)};
    return true;
}

// words[1..2]: a server name and a number.
bool ServerAndNumber(const std::vector<std::string>& w, int& server, long long& number, std::string& error) {
    if (!ServerFromName(w[1], server)) {
        error = "unknown server '" + w[1] + "'";
        return false;
    }
    if (!Number(w[2], number, 0, UINT32_MAX)) {
        error = "bad number '" + w[2] + "'";
        return false;
    }
    return true;
}

bool WriteDump(Host& host, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << host.Dump();
    out.close();
    if (!out) {
        error = "cannot write dump " + path;
        return false;
    }
    return true;
}
// A decimal number in [low, high], the whole word.
bool Decimal(const std::string& word, double& out, double low, double high) {
    if (word.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (end == nullptr || *end != '\0' || !(v >= low && v <= high))
        return false;
    out = v;
    return true;
}

// "wifi add NAME AUTH ENC SIGNAL" | "wifi remove NAME" | "wifi card on|off": the unit's networks and
// card; NAME is a word or "...".
bool WifiLine(const std::vector<std::string>& w, std::string& error) {
    auto name = [&](const std::string& word) {
        return qmr::WideFromUtf8(word[0] == '"' ? word.substr(1) : word);
    };
    unit::SimUnit& unit = unit::SimUnit::Instance();
    if (w.size() == 6 && w[1] == "add") {
        long long auth = 0, encryption = 0, signal = 0;
        if (!Number(w[3], auth, 0, 255) || !Number(w[4], encryption, 0, 255) ||
            !Number(w[5], signal, -200, 0)) {
            error =
                "wifi add takes NAME AUTH ENC SIGNAL, numbers: AUTH the authentication mode (0 open, 1 "
                "shared, "
                "2 auto, 3 WPA, 4 WPA-PSK, 5 WPA-none, 6 WPA2, 7 WPA2-PSK; up to 255), ENC the encryption "
                "status (0 WEP, 1 none, 2-3 WEP without key or support, 4-5 TKIP, 6-7 AES; up to 255), "
                "SIGNAL dBm (-200 to 0)";
            return false;
        }
        std::string refusal;
        if (!unit.AddWifiNetwork(name(w[2]), static_cast<int>(auth), static_cast<int>(encryption),
                                 static_cast<int>(signal), &refusal)) {
            error = "the unit refused the network: " + refusal;
            return false;
        }
        return true;
    }
    if (w.size() == 3 && w[1] == "remove") {
        if (!unit.RemoveWifiNetwork(name(w[2]))) {
            error = "the unit sees no network of that name";
            return false;
        }
        return true;
    }
    if (w.size() == 3 && w[1] == "card" && (w[2] == "on" || w[2] == "off")) {
        unit.SetWifiCard(w[2] == "on");
        return true;
    }
    error = "wifi takes add NAME AUTH ENC SIGNAL, remove NAME or card on|off";
    return false;
}

// "call incoming NAME [NUMBER]" | "call answer" | "call hangup": the unit's bluetooth call; NAME and
// NUMBER are words or "...".
bool CallLine(const std::vector<std::string>& w, std::string& error) {
    unit::SimUnit& unit = unit::SimUnit::Instance();
    if (w[1] == "incoming" && (w.size() == 3 || w.size() == 4)) {
        std::wstring number = w.size() == 4 ? qmr::WideFromUtf8(Unquoted(w[3])) : L"";
        if (!unit.IncomingCall(qmr::WideFromUtf8(Unquoted(w[2])), number)) {
            error = "a call is on already";
            return false;
        }
        return true;
    }
    if (w.size() == 2 && w[1] == "answer") {
        if (!unit.AnswerCall()) {
            error = "no incoming call to answer";
            return false;
        }
        return true;
    }
    if (w.size() == 2 && w[1] == "hangup") {
        if (!unit.HangUpCall()) {
            error = "no call to hang up";
            return false;
        }
        return true;
    }
    error = "call takes incoming NAME [NUMBER], answer or hangup";
    return false;
}

// "YYYY-MM-DD" and "HH:MM" or "HH:MM:SS" as a SYSTEMTIME (the platform checks the date itself).
bool DateAndTime(const std::string& date, const std::string& time, SYSTEMTIME& st) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3)
        return false;
    const int fields = std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &hour, &minute, &second, &end);
    if (fields != 3 && !(fields == 2 && time.size() == 5))
        return false;
    if (year < 1601 || month < 1 || day < 1 || hour < 0 || minute < 0 || second < 0)
        return false;
    st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    return true;
}

} // namespace

bool ScriptRunner::StopAsked() {
    if (m_stop && m_stop()) {
        m_stopped = true;
        return true;
    }
    return false;
}

void ScriptRunner::Warn(const std::string& what) {
    if (m_warnings.size() >= kMaxWarnings) {
        m_warnings.erase(m_warnings.begin());
        ++m_warningsLeftOut;
    }
    m_warnings.push_back((m_line > 0 ? "line " + std::to_string(m_line) + ": " : std::string()) + what);
}

bool ScriptRunner::Run(std::istream& in, std::string& error) {
    std::string line;
    int number = 0;
    m_stopped = false;
    while (!StopAsked() && std::getline(in, line)) {
        ++number;
        m_line = number;
        std::string why;
        if (!RunLine(line, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // A signal may have ended the read itself.
    StopAsked();
    m_stoppedAfter = m_stopped ? number : 0;
    return true;
}

const ScriptRunner::Verb ScriptRunner::kVerbs[] = {
    {"switch", 1, 1, nullptr, &ScriptRunner::Switch},
    {"press", 1, 1, nullptr, &ScriptRunner::Tap},
    {"hold", 1, 1, nullptr, &ScriptRunner::Tap},
    {"release", 1, 1, nullptr, &ScriptRunner::Tap},
    {"tap", 1, 1, nullptr, &ScriptRunner::Tap},
    {"down", 2, 2, nullptr, &ScriptRunner::Touch},
    {"move", 2, 2, nullptr, &ScriptRunner::Touch},
    {"up", 2, 2, nullptr, &ScriptRunner::Touch},
    {"touch", 2, 2, nullptr, &ScriptRunner::Touch},
    {"report", 4, 4, "report takes SERVER WPARAM KIND VALUE", &ScriptRunner::Report},
    {"answer", 4, 4, "answer takes SERVER CODE KIND VALUE", &ScriptRunner::Report},
    {"answer-get", 4, 4, "answer-get takes SERVER KIND int N or bytes HEX", &ScriptRunner::AnswerGet},
    {"tip", 6, 6, nullptr, &ScriptRunner::Tip},
    {"iconbar", 1, 1, "iconbar takes on or off", &ScriptRunner::IconBar},
    {"wifi", 2, 5, "wifi takes add NAME AUTH ENC SIGNAL, remove NAME or card on|off", &ScriptRunner::Wifi},
    {"gps", 3, 3, "gps takes LATITUDE LONGITUDE SPEED (degrees -90-90, -180-180, km/h 0-2000)",
     &ScriptRunner::Gps},
    {"call", 1, 3, "call takes incoming NAME [NUMBER], answer or hangup", &ScriptRunner::Call},
    {"clock", 2, 2, "clock takes a UTC date and time: YYYY-MM-DD HH:MM[:SS]", &ScriptRunner::Clock},
    {"wait", 1, 1, nullptr, &ScriptRunner::Wait},
    {"settle", 1, 1, nullptr, &ScriptRunner::Settle},
    {"card", 1, 2, "card takes out or in, and optionally a folder", &ScriptRunner::Card},
    {"dump-file", 1, 1, nullptr, &ScriptRunner::DumpItem},
    {"dump-key", 1, 1, nullptr, &ScriptRunner::DumpItem},
    {"dump", 1, 1, nullptr, &ScriptRunner::Dump},
    {"shot", 1, 1, nullptr, &ScriptRunner::Shot},
};

bool ScriptRunner::RunLine(const std::string& line, std::string& error) {
    Words w;
    if (!Split(line, w, error))
        return false;
    if (w.empty())
        return true;
    const std::string& verb = w[0];
    for (const Verb& v : kVerbs) {
        if (verb != v.name)
            continue;
        const size_t args = w.size() - 1;
        if (args < v.minArgs || args > v.maxArgs) {
            if (v.usage != nullptr)
                error = v.usage;
            else
                error =
                    verb + " takes " + std::to_string(v.minArgs) + " argument" + (v.minArgs == 1 ? "" : "s");
            return false;
        }
        if (!(this->*v.run)(w, error))
            return false;
        m_host.Turn();
        return true;
    }
    error = "unknown command '" + verb + "'";
    return false;
}

bool ScriptRunner::Switch(const Words& w, std::string& error) {
    long long a = 0;
    if (!Number(w[1], a, 0, UINT32_MAX)) {
        error = "bad sub-page number '" + w[1] + "'";
        return false;
    }
    if (!m_host.Switch(static_cast<UINT>(a), error))
        return false;
    m_host.Turn();
    m_host.NoteStep("switch " + w[1]);
    if (!m_host.SubPageShown())
        Warn("switch " + w[1] + " shows no sub-page (a number no page has)");
    return true;
}

bool ScriptRunner::Tap(const Words& w, std::string& error) {
    const std::string& verb = w[0];
    long long a = 0;
    if (!Number(w[1], a, 0, UINT32_MAX)) {
        error = "bad control id '" + w[1] + "'";
        return false;
    }
    const UINT id = static_cast<UINT>(a);
    if (verb == "hold") {
        if (m_host.HeldCtrl() == nullptr || m_host.HeldCtrl()->GetCtrlID() != id) {
            error = "control " + std::to_string(id) + " is not held";
            return false;
        }
        m_host.HoldTick();
        return true;
    }
    IQMRCtrlBase* ctrl = m_host.ShownCtrl(id);
    if (ctrl == nullptr) {
        error = "no shown control with id " + std::to_string(id);
        return false;
    }
    RECT r = ctrl->GetCtrlState()->rect;
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (verb == "press" || verb == "tap")
        m_host.TouchDown(centre);
    if (verb == "tap")
        m_host.Turn();
    if (verb == "release" || verb == "tap")
        m_host.TouchUp(centre);
    return true;
}

bool ScriptRunner::Touch(const Words& w, std::string& error) {
    const std::string& verb = w[0];
    long long a = 0, b = 0;
    if (!Number(w[1], a, -100000, 100000) || !Number(w[2], b, -100000, 100000)) {
        error = "bad point '" + w[1] + " " + w[2] + "'";
        return false;
    }
    POINT pt = {static_cast<LONG>(a), static_cast<LONG>(b)};
    if (verb == "down" || verb == "touch")
        m_host.TouchDown(pt);
    if (verb == "move")
        m_host.TouchMove(pt);
    if (verb == "touch")
        m_host.Turn();
    if (verb == "up" || verb == "touch")
        m_host.TouchUp(pt);
    return true;
}

bool ScriptRunner::Report(const Words& w, std::string& error) {
    long long a = 0;
    int server = 0;
    if (!ServerAndNumber(w, server, a, error))
        return false;
    auto s = static_cast<unit::Server>(server);
    UINT message = unit::ReportMessage(s);
    if (message == 0) {
        error = w[1] + " sends no reports";
        return false;
    }
    unit::Report report;
    if (!ParseValue(w, 3, message, static_cast<WPARAM>(a), report, error))
        return false;
    if (w[0] == "report") {
        if (!unit::SimUnit::Instance().Inject(s, report)) {
            error = "the unit refused the report (record too short for its message?)";
            return false;
        }
    } else if (!unit::SimUnit::Instance().SetAnswer(s, static_cast<UINT>(a), {report})) {
        error = "the unit refused the answer (record too short for its message?)";
        return false;
    }
    return true;
}

bool ScriptRunner::AnswerGet(const Words& w, std::string& error) {
    long long a = 0;
    int server = 0;
    if (!ServerAndNumber(w, server, a, error))
        return false;
    std::vector<BYTE> record;
    if (!ParseRecord(w, 3, record, error))
        return false;
    if (!unit::SimUnit::Instance().SetGetSettingAnswer(static_cast<unit::Server>(server),
                                                       static_cast<UINT>(a), std::move(record))) {
        error = "the unit refused the record (kind " + w[2] + " is an address)";
        return false;
    }
    return true;
}

bool ScriptRunner::Tip(const Words& w, std::string& error) {
    stTipCommand command = {};
    for (int i = 0; i < 3; ++i) {
        long long show = 0, kind = 0;
        if (!Number(w[1 + 2 * i], show, INT32_MIN, INT32_MAX) ||
            !Number(w[2 + 2 * i], kind, INT32_MIN, INT32_MAX)) {
            error = "bad tip slot " + std::to_string(i);
            return false;
        }
        command.show[i] = static_cast<int>(show);
        command.kind[i] = static_cast<int>(kind);
    }
    if (!m_host.TipCommand(command, error))
        return false;
    for (int i = 0; i < 3; ++i)
        if (command.show[i] != 0 && command.kind[i] != 0 && !TipKinds::Known(command.kind[i]))
            Warn("tip kind " + std::to_string(command.kind[i]) + " in slot " + std::to_string(i) +
                 " is not one the tip strip has (" + TipKinds::List() + ")");
    return true;
}

bool ScriptRunner::IconBar(const Words& w, std::string& error) {
    if (w[1] != "on" && w[1] != "off") {
        error = "iconbar takes on or off";
        return false;
    }
    return m_host.IconBar(w[1] == "on", error);
}

bool ScriptRunner::Wifi(const Words& w, std::string& error) {
    return WifiLine(w, error);
}

bool ScriptRunner::Gps(const Words& w, std::string& error) {
    double latitude = 0, longitude = 0, speed = 0;
    if (!Decimal(w[1], latitude, -90, 90) || !Decimal(w[2], longitude, -180, 180) ||
        !Decimal(w[3], speed, 0, 2000)) {
        error = "gps takes LATITUDE LONGITUDE SPEED (degrees -90-90, -180-180, km/h 0-2000)";
        return false;
    }
    m_host.GpsFix(latitude, longitude, speed);
    return true;
}

bool ScriptRunner::Call(const Words& w, std::string& error) {
    return CallLine(w, error);
}

bool ScriptRunner::Clock(const Words& w, std::string& error) {
    SYSTEMTIME st = {};
    if (!DateAndTime(w[1], w[2], st) || !SetSystemTime(&st)) {
        error = "clock takes a UTC date and time: YYYY-MM-DD HH:MM[:SS]";
        return false;
    }
    return true;
}

bool ScriptRunner::Wait(const Words& w, std::string& error) {
    long long a = 0;
    if (!Number(w[1], a, 0, 24LL * 3600 * 1000)) {
        error = "bad time '" + w[1] + "'";
        return false;
    }
    // In slices, so a stop asked for cuts a long wait short.
    constexpr long long kSlice = 1000;
    do {
        const long long step = std::min(a, kSlice);
        if (!m_host.Wait(static_cast<uint64_t>(step))) {
            error = "wait needs the virtual clock";
            return false;
        }
        a -= step;
    } while (a > 0 && !StopAsked());
    return true;
}

bool ScriptRunner::Settle(const Words& w, std::string& error) {
    long long a = 0;
    if (!Number(w[1], a, 0, 10LL * 60 * 1000)) {
        error = "bad time '" + w[1] + "'";
        return false;
    }
    // In slices, so a stop asked for cuts a long settle short; a quiet slice ends it, as one call would.
    constexpr long long kSlice = 250;
    for (;;) {
        const long long step = std::min(a, kSlice);
        if (m_host.Settle(static_cast<uint64_t>(step)))
            return true;
        a -= step;
        if (a <= 0)
            break;
        if (StopAsked())
            return true;
    }
    qmr::debuglog::Write(L"[host] settle " + qmr::WideFromUtf8(w[1]) + L": still busy at the end\r\n");
    return true;
}

bool ScriptRunner::Card(const Words& w, std::string& error) {
    if (w[1] != "out" && w[1] != "in") {
        error = "card takes out or in, and optionally a folder";
        return false;
    }
    std::wstring folder = w.size() == 3 ? qmr::WideFromUtf8(Unquoted(w[2])) : L"";
    return w[1] == "out" ? m_host.CardOut(folder, error) : m_host.CardIn(folder, error);
}

bool ScriptRunner::DumpItem(const Words& w, std::string& error) {
    std::wstring what = qmr::WideFromUtf8(Unquoted(w[1]));
    if (w[0] == "dump-file") {
        m_host.DumpFile(what);
        return true;
    }
    return m_host.DumpKey(what, error);
}

bool ScriptRunner::Dump(const Words& w, std::string& error) {
    m_host.Turn();
    return WriteDump(m_host, Unquoted(w[1]), error);
}

bool ScriptRunner::Shot(const Words& w, std::string& error) {
    m_host.Turn();
    if (!m_screen)
        m_screen = std::make_unique<qmr::render::Renderer>();
    m_screen->Update(m_host.DisplayLists());
    return m_screen->WritePng(Unquoted(w[1]), error);
}

} // namespace qmr::host
