// InternalLogoLoad.dll ("InternalLogo.Object"): hands the logo page picture data and applies a chosen logo.
#include "ParserObject.h"
#include "ServerExports.h"

#include "qmr/device.h"

#include <fstream>
#include <new>
#include <vector>

namespace {

// Larger files are not start-up logos (800 x 480 at 32 bits is 1.5 MB).
constexpr DWORD kMaxLogoBytes = 8u * 1024u * 1024u;
// InternalLogo relies on this width: 800 x 3 = 2400 bytes is a multiple of 4, so the bitmap rows
// need no padding.
constexpr LONG kLogoWidth = 800, kLogoHeight = 480;

// Reads a whole file named by a unit path, true only when every byte arrived. Empty files and
// those above kMaxLogoBytes are refused before any memory is taken; after a failed read, bytes may
// already have its new size.
bool ReadUnitFile(const WCHAR* unitPath, std::vector<BYTE>& bytes) {
    std::string host;
    DWORD error = 0;
    if (unitPath == nullptr || !qmr::ResolveUnitPath(unitPath, qmr::PathUse::Existing, host, error))
        return false;
    // Opened at the end so that tellg gives the size; the seek back to 0 is needed before reading.
    std::ifstream in(host, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the lower bound also catches.
    if (size <= 0 || size > static_cast<std::streamoff>(kMaxLogoBytes))
        return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Stores the low byte first, as bitmap headers need: 0x1234 becomes 34 12. The caller must leave
// room for both bytes, as there is no range check.
void Put16(std::vector<BYTE>& b, size_t at, uint32_t v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
// Low half first, so 54 becomes 36 00 00 00.
void Put32(std::vector<BYTE>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A built-in logo: an 800 x 480 24-bit bitmap file in a colour of its own.
std::vector<BYTE> InternalLogo(int id) {
    // 2400 bytes a row times 480 rows is 1,152,000 bytes of pixels, and 1,152,054 with the
    // headers.
    const uint32_t row = kLogoWidth * 3, pixels = row * kLogoHeight;
    // The vector starts zeroed, so header fields not written below are 0, among them the
    // compression field, where 0 means plain pixels.
    std::vector<BYTE> b(54 + pixels);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    // Pixels begin after the 14-byte file header and the 40-byte info header.
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, kLogoWidth);
    Put32(b, 22, kLogoHeight);
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, pixels);
    // Id 0 gives blue 0 and green 90, id 2 gives 80 and 130. The casts wrap at 256, so id 7 gives
    // blue 24 (280 - 256).
    const BYTE blue = static_cast<BYTE>(40 * id), green = static_cast<BYTE>(90 + 20 * id), red = 200;
    // Bitmap pixels are stored blue, green, red.
    for (size_t p = 54; p + 2 < b.size(); p += 3) {
        b[p] = blue;
        b[p + 1] = green;
        b[p + 2] = red;
    }
    return b;
}

// Hands bytes to the caller in a buffer it frees with delete[].
HRESULT HandOut(const std::vector<BYTE>& bytes, BYTE** data, DWORD* size) {
    // The nothrow form turns lack of memory into an HRESULT instead of an exception crossing the
    // COM call. The outputs are written only once the copy is done.
    BYTE* buffer = new (std::nothrow) BYTE[bytes.size()];
    if (buffer == nullptr)
        return E_OUTOFMEMORY;
    std::copy(bytes.begin(), bytes.end(), buffer);
    *data = buffer;
    *size = static_cast<DWORD>(bytes.size());
    return S_OK;
}

} // namespace

// Serves pictures from two sources, a file on the unit or a generated bitmap, and both leave
// through HandOut, so the caller frees them the same way. Calls are noted in the shared unit,
// which also holds the logo count and the size of the applied logo.
class CInternalLogoLoad final : public qmr::parsers::ParserObject<IInternalLogoLoad> {
public:
    CInternalLogoLoad() : ParserObject(qmr::unit::Server::Logo), m_unit(qmr::unit::SimUnit::Instance()) {}

    // 0 when the logo skin exists; the count of built-in logos is the unit's.
    STDMETHODIMP OpenLogoSkin(const WCHAR* skinPath, DWORD* skinInfo, int* logoCount) override {
        std::string host;
        DWORD error = 0;
        bool exists =
            skinPath != nullptr && qmr::ResolveUnitPath(skinPath, qmr::PathUse::Existing, host, error);
        // Noted before the checks, so a failed opening is recorded too.
        m_unit.Note(ObjectId(), L"OpenLogoSkin", {exists});
        if (!exists || logoCount == nullptr)
            return E_FAIL;
        *logoCount = static_cast<int>(m_unit.IntSetting("logo.internal_count"));
        return S_OK;
    }
    STDMETHODIMP Reserved4() override { return Refuse(L"slot 4"); }
    STDMETHODIMP Reserved5() override { return Refuse(L"slot 5"); }
    STDMETHODIMP LoadLogoData(BYTE** data, const WCHAR* picturePath, DWORD* size) override {
        // Once both pointers are known to be good the outputs are cleared, so any later failure
        // leaves the caller with null and 0.
        if (data == nullptr || size == nullptr)
            return E_POINTER;
        *data = nullptr;
        *size = 0;
        std::vector<BYTE> bytes;
        bool read = ReadUnitFile(picturePath, bytes);
        m_unit.Note(ObjectId(), L"LoadLogoData", {read, static_cast<int64_t>(bytes.size())});
        return read ? HandOut(bytes, data, size) : E_FAIL;
    }
    STDMETHODIMP LoadInternalLogoData(BYTE** data, int logoId, DWORD* size) override {
        if (data == nullptr || size == nullptr)
            return E_POINTER;
        *data = nullptr;
        *size = 0;
        int count = static_cast<int>(m_unit.IntSetting("logo.internal_count"));
        m_unit.Note(ObjectId(), L"LoadInternalLogoData", {logoId});
        // Ids run from 0 to count - 1: with a count of 3, id 2 is served and id 3 is refused.
        if (logoId < 0 || logoId >= count)
            return E_INVALIDARG;
        return HandOut(InternalLogo(logoId), data, size);
    }
    // Flag 1 makes the data the unit's start-up logo.
    STDMETHODIMP ApplyLogoData(int flag, BYTE* data, DWORD size) override {
        // Records whether data was given, not its address or content.
        m_unit.Note(ObjectId(), L"ApplyLogoData", {flag, data != nullptr, size});
        if (flag != 1 || data == nullptr || size == 0 || size > kMaxLogoBytes)
            return E_INVALIDARG;
        // Only the size is kept; the bytes are not copied and stay the caller's.
        m_unit.SetIntSetting("logo.applied_size", size);
        return S_OK;
    }

private:
    qmr::unit::SimUnit& m_unit;
};

QMR_PARSER_SERVER_EXPORTS(CInternalLogoLoad, CLSID_InternalLogoLoad, QMR_INTERNALLOGO_SERVER,
                          L"QMR internal logo loader", QMR_INTERNALLOGO_PROGID)
