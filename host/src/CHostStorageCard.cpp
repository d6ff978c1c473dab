// CHostStorageCard: the storage card's folder between fs/ and <device>/card-out.
#include "CHostStorageCard.h"

#include <qmr/debuglog.h>
#include <qmr/device.h>
#include <qmr/files.h>
#include <qmr/text.h>
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <system_error>

namespace qmr::host {

namespace {
namespace fs = std::filesystem;

fs::path HoldingFolder() {
    return fs::path(qmr::DeviceRoot()) / "card-out";
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// One plain name of the unit's root: no separators, no "." or "..", not empty.
bool PlainName(const std::wstring& folder, std::string& error) {
    if (folder.empty() || folder == L"." || folder == L".." ||
        folder.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos) {
        error = "'" + qmr::Utf8FromWide(folder) + "' is not a folder name of the unit's root";
        return false;
    }
    return true;
}

// The card taken out under that name (letter case ignored); empty when there is none.
fs::path HeldCard(const std::wstring& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(HoldingFolder(), ec))
        if (entry.is_directory(ec) && SameName(entry.path().filename().wstring(), folder))
            return entry.path();
    return {};
}

bool Move(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}
} // namespace

std::wstring CHostStorageCard::DefaultFolder() {
    HKEY key = nullptr;
    std::wstring folder = L"Storagecard";
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory", 0, 0, &key) !=
        ERROR_SUCCESS)
        return folder;
    WCHAR text[MAX_PATH] = {};
    DWORD type = 0, size = sizeof text - sizeof(WCHAR);
    if (RegQueryValueExW(key, L"Folder", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ && text[0] != 0)
        folder = text;
    RegCloseKey(key);
    return folder;
}

bool CHostStorageCard::Remove(const std::wstring& folder, std::string& error) {
    if (!PlainName(folder, error))
        return false;
    std::string unitName = "\\" + qmr::Utf8FromWide(folder);
    std::string hostPath;
    DWORD why = 0;
    std::wstring unitPath = L"\\" + folder;
    if (!qmr::ResolveUnitPath(unitPath.c_str(), qmr::PathUse::Existing, hostPath, why) ||
        !fs::is_directory(hostPath)) {
        error = HeldCard(folder).empty() ? "the device has no card folder " + unitName
                                         : "the card " + unitName + " is out already";
        return false;
    }
    fs::path held = HoldingFolder() / fs::path(hostPath).filename();
    std::error_code ec;
    if (!HeldCard(folder).empty()) {
        error = "a card " + unitName + " is out already in " + HoldingFolder().string();
        return false;
    }
    fs::create_directories(HoldingFolder(), ec);
    if (!Move(hostPath, held, error))
        return false;
    qmr::ReportVolumeChange(hostPath);
    qmr::debuglog::Write(L"[host] storage card " + unitPath + L" taken out\r\n");
    return true;
}

bool CHostStorageCard::Insert(const std::wstring& folder, std::string& error) {
    if (!PlainName(folder, error))
        return false;
    std::string unitName = "\\" + qmr::Utf8FromWide(folder);
    fs::path held = HeldCard(folder);
    std::string hostPath;
    DWORD why = 0;
    std::wstring unitPath = L"\\" + folder;
    if (qmr::ResolveUnitPath(unitPath.c_str(), qmr::PathUse::Existing, hostPath, why)) {
        error = "the card " + unitName + " is in already";
        return false;
    }
    if (held.empty()) {
        error = "no card " + unitName + " was taken out";
        return false;
    }
    fs::path back = fs::path(qmr::DeviceFsRoot()) / held.filename();
    if (!Move(held, back, error))
        return false;
    std::error_code ec;
    fs::remove(HoldingFolder(), ec); // only when no other card is still out
    qmr::ReportVolumeChange(back.string());
    qmr::debuglog::Write(L"[host] storage card \\" + held.filename().wstring() + L" put in\r\n");
    return true;
}

int CHostStorageCard::InsertAll() {
    int count = 0;
    std::error_code ec;
    std::vector<std::wstring> held;
    for (const auto& entry : fs::directory_iterator(HoldingFolder(), ec))
        if (entry.is_directory(ec))
            held.push_back(entry.path().filename().wstring());
    for (const std::wstring& folder : held) {
        std::string error;
        if (Insert(folder, error))
            ++count;
        else
            qmr::debuglog::Write(L"[host] storage card \\" + folder + L" left out: " +
                                 qmr::WideFromUtf8(error) + L"\r\n");
    }
    return count;
}

} // namespace qmr::host
