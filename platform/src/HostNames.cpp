// The one-to-one mapping between host file names (bytes) and the unit's names (wide characters).
#include "qmr/device.h"
#include "qmr/text.h"
#include "Utf8Char.h"

#include <cstdint>

namespace qmr {
namespace {

constexpr uint32_t kByteBase = 0xF700; // a byte b that is no character becomes U+F700 + b
constexpr uint32_t kFirstByteChar = kByteBase + 0x80;
constexpr uint32_t kLastByteChar = kByteBase + 0xFF;

bool StandsForByte(uint32_t c) {
    return c >= kFirstByteChar && c <= kLastByteChar;
}

} // namespace

std::wstring UnitNameFromHost(std::string_view hostName) {
    std::wstring out;
    out.reserve(hostName.size());
    for (size_t at = 0; at < hostName.size();) {
        uint32_t c = 0;
        const size_t length = DecodeUtf8Char(hostName, at, c);
        if (length != 0 && !StandsForByte(c)) {
            out += static_cast<wchar_t>(c);
            at += length;
        } else {
            out += static_cast<wchar_t>(kByteBase + static_cast<unsigned char>(hostName[at]));
            ++at;
        }
    }
    return out;
}

bool HostNameFromUnit(std::wstring_view unitName, std::string& hostName) {
    std::string out;
    out.reserve(unitName.size());
    size_t run = 0; // the characters from here on up to the next byte stand for themselves
    for (size_t i = 0; i <= unitName.size(); ++i) {
        const auto c = i < unitName.size() ? static_cast<uint32_t>(unitName[i]) : 0;
        if (i < unitName.size() && !StandsForByte(c)) {
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            continue;
        }
        out += Utf8FromWide(unitName.substr(run, i - run));
        if (i < unitName.size())
            out += static_cast<char>(c - kByteBase);
        run = i + 1;
    }
    // Bytes standing in for themselves may read together as a character: that name belongs to another.
    if (UnitNameFromHost(out) != unitName)
        return false;
    hostName = std::move(out);
    return true;
}

} // namespace qmr
