// Kills a writer process at random points while it rewrites each file the system writes, and checks that
// the file then reads as the last version written whole or the one after it: never torn, never lost. It is
// read twice: by the system's readers, and at its own name alone (as the dialer and every other program
// open it), with whatever lies beside it taken away.
//   kill_writes [kills per file [seed]]          the test (every file)
//   kill_writes write KIND DEVICE FIRST          writes versions FIRST, FIRST + 1, ... until killed
//   kill_writes read KIND DEVICE [plain]         prints the version each file of KIND holds, -1 for none;
//                                                plain: on a copy of DEVICE without "*.new" and "*.old"
#include "CQMRBkgroundSetPage.h"
#include "CStringListFile.h"
#include "FileReplace.h"
#include "IniSectionFile.h"
#include "qmr/unit/SimUnit.h"

#include "qmr/debuglog.h"
#include "qmr/device.h"
#include "qmr/testing/PictureBytes.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kKinds[] = {"registry", "unit", "ini", "list", "rasinfo", "wallpaper", "logo", "logocfg"};
const WCHAR kIniPath[] = L"\\QMRFlash\\Kill.ini";
const WCHAR kListPath[] = L"\\QMRFlash\\Kill.cfg";
// Where the 3G page, the wallpaper page and the logo page keep their files on a unit with both volumes.
const WCHAR kRasInfoPath[] = L"\\QMRFlash\\RasInfo.ini";
const WCHAR kCardPicture[] = L"\\Storagecard\\Kill.bmp";
const WCHAR* const kWallpaperCopies[] = {L"\\QMRFlash\\$QMR$\\Kill.bmp", L"\\NANDFlash\\DefineSelf.bmp"};
const WCHAR* const kLogoFiles[] = {L"\\QMRFlash\\$QMR$\\Logo\\Logo.bmp", L"\\NANDFlash\\DefineLogo.bmp",
                                   L"\\NANDFlash\\DefineLogoShow.bmp"};
const WCHAR kLogoCfgPath[] = L"\\QMRFlash\\Logo.cfg";
const WCHAR kRegistryKey[] = L"Software\\QMR\\Kill";
// Every version carries this much text beside its number, so that a write takes long enough to be hit.
const std::wstring kPadding(6000, L'p');

std::wstring VersionText(long version) {
    return L"version " + std::to_wstring(version) + L" " + kPadding;
}

long VersionOf(const std::wstring& text) {
    if (text.rfind(L"version ", 0) != 0 || text.size() < 9 + kPadding.size())
        return -2; // torn or foreign
    if (text.compare(text.size() - kPadding.size(), kPadding.size(), kPadding) != 0)
        return -2;
    return std::wcstol(text.c_str() + 8, nullptr, 10);
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

bool WriteWholeFile(const WCHAR* path, const std::string& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// The wallpaper page copies only whole 800 x 480 pictures: a 16-bit BMP whose first pixels carry the text.
constexpr DWORD kBmpPixels = 54;
std::string WallpaperPicture(const std::wstring& text) {
    std::string bytes = qmr::testing::BmpBytes(800, 480, 0, 16);
    const std::string narrow(text.begin(), text.end());
    bytes.replace(kBmpPixels, narrow.size(), narrow);
    return bytes;
}

// The version a picture copy holds (its text from skip bytes in), read where the page's readers look: -1
// when there is none.
long PictureVersion(const WCHAR* path, DWORD skip) {
    HANDLE file = CreateFileW(FileToRead(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    if (SetFilePointer(file, static_cast<LONG>(skip), nullptr, FILE_BEGIN) != skip) {
        CloseHandle(file);
        return -2;
    }
    std::string bytes(kPadding.size() + 64, '\0');
    DWORD got = 0;
    const bool read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    if (!read)
        return -2;
    bytes.resize(got);
    bytes.erase(bytes.find_last_not_of('\0') + 1); // the black pixels after a wallpaper's text
    return VersionOf(std::wstring(bytes.begin(), bytes.end()));
}

void Write(const std::string& kind, long version) {
    const std::wstring text = VersionText(version);
    if (kind == "registry") {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            std::exit(3);
        RegSetValueExW(key, L"V", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    } else if (kind == "unit") {
        qmr::unit::SimUnit::Instance().SetIntSetting("audio.item5", version);
    } else if (kind == "ini") {
        WriteIniString(L"S", L"V", CString(text.c_str()), kIniPath);
    } else if (kind == "list") {
        std::vector<CQMRString> items = {CQMRString(text.c_str()), CQMRString(L"second"),
                                         CQMRString(L"third")};
        CStringListFile(CQMRString(kListPath)).Write(items);
    } else if (kind == "rasinfo") {
        // The current connection as the 3G page stores it: the operator's keys, then the country.
        CStringArray keys, values;
        keys.Add(L"OPERATOR");
        values.Add(text.c_str());
        keys.Add(L"APN");
        values.Add(L"internet");
        keys.Add(L"COUNTRY");
        values.Add(L"Kill");
        WriteIniSectionFile(L"CurRas", keys, values, kRasInfoPath);
    } else if (kind == "wallpaper") {
        if (!WriteWholeFile(kCardPicture, WallpaperPicture(text)))
            std::exit(3);
        CString stored;
        CQMRBkgroundSetPage::CopyUserPicture(kCardPicture, stored);
    } else if (kind == "logo") {
        const std::string bytes = Narrow(text);
        ReplaceFilesWith(std::vector<CString>(std::begin(kLogoFiles), std::end(kLogoFiles)),
                         reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    } else {
        CQMRString index;
        index.Format(L"%ld", version);
        CStringListFile(CQMRString(kLogoCfgPath)).Write(std::vector<CQMRString>{index});
    }
}

// The version the file holds: -1 for none, -2 for anything that is not a whole version.
long ReadOne(const std::string& kind) {
    if (kind == "registry") {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        std::vector<WCHAR> text(kPadding.size() + 64, 0);
        DWORD size = static_cast<DWORD>((text.size() - 1) * sizeof(WCHAR));
        DWORD type = 0;
        const LONG error =
            RegQueryValueExW(key, L"V", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
        WCHAR keep[16] = {};
        DWORD keepSize = sizeof keep - sizeof(WCHAR);
        const LONG kept =
            RegQueryValueExW(key, L"Keep", nullptr, &type, reinterpret_cast<BYTE*>(keep), &keepSize);
        RegCloseKey(key);
        if (kept != ERROR_SUCCESS || std::wstring(keep) != L"kept")
            return -2;
        return error == ERROR_SUCCESS ? VersionOf(text.data()) : -1;
    }
    if (kind == "unit") {
        if (qmr::unit::SimUnit::Instance().IntSetting("audio.item7") != 4242)
            return -2;
        return static_cast<long>(qmr::unit::SimUnit::Instance().IntSetting("audio.item5"));
    }
    if (kind == "ini") {
        if (ReadIniString(L"T", L"Keep", L"", kIniPath) != L"kept")
            return -2;
        const CString text = ReadIniString(L"S", L"V", L"\x01", kIniPath);
        return text == L"\x01" ? -1 : VersionOf(std::wstring(text.GetString(), text.GetLength()));
    }
    if (kind == "rasinfo") {
        if (ReadIniString(L"CurRas", L"COUNTRY", L"", kRasInfoPath) != L"Kill" ||
            ReadIniString(L"CurRas", L"APN", L"", kRasInfoPath) != L"internet")
            return GetFileAttributesW(FileToRead(kRasInfoPath)) == INVALID_FILE_ATTRIBUTES ? -1 : -2;
        const CString text = ReadIniString(L"CurRas", L"OPERATOR", L"", kRasInfoPath);
        return VersionOf(std::wstring(text.GetString(), text.GetLength()));
    }
    if (kind == "logocfg") {
        std::vector<CQMRString> items;
        if (CStringListFile(CQMRString(kLogoCfgPath)).Read(items) == 0)
            return -1;
        if (items.size() != 1 || items[0].IsEmpty())
            return -2;
        wchar_t* end = nullptr;
        const long value = std::wcstol(items[0], &end, 10);
        return *end == L'\0' ? value : -2;
    }
    std::vector<CQMRString> items;
    if (CStringListFile(CQMRString(kListPath)).Read(items) != 3 || items[1] != L"second" ||
        items[2] != L"third")
        return items.empty() ? -1 : -2;
    return VersionOf(std::wstring(items[0], items[0].GetLength()));
}

// The version each file of kind holds: the picture kinds write several files, each of them old or new.
std::vector<long> Read(const std::string& kind) {
    std::vector<long> versions;
    if (kind == "wallpaper")
        for (const WCHAR* path : kWallpaperCopies)
            versions.push_back(PictureVersion(path, kBmpPixels));
    else if (kind == "logo")
        for (const WCHAR* path : kLogoFiles)
            versions.push_back(PictureVersion(path, 0));
    else
        versions.push_back(ReadOne(kind));
    return versions;
}

// Runs this program with args; its standard output (all of it, once it ended) in out.
pid_t Start(const std::vector<std::string>& args, int& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    out = pipeFds[0];
    return pid;
}

// One line of a pipe (without its end), read a byte at a time so nothing after it is taken.
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line + "\n";
}

std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// The last "done N" line of a writer's output, or none (fallback).
long LastDone(const std::string& output, long fallback) {
    const size_t at = output.rfind("done ");
    if (at == std::string::npos || output.find('\n', at) == std::string::npos)
        return fallback;
    return std::strtol(output.c_str() + at + 5, nullptr, 10);
}

std::vector<long> ReadInChild(const std::string& self, const std::string& kind, const std::string& device,
                              bool plain) {
    int out = -1;
    std::vector<std::string> args = {self, "read", kind, device};
    if (plain)
        args.push_back("plain");
    const pid_t pid = Start(args, out);
    const std::string text = Drain(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-3};
    std::vector<long> versions;
    char* end = nullptr;
    for (const char* at = text.c_str();; at = end) {
        const long version = std::strtol(at, &end, 10);
        if (end == at)
            break;
        versions.push_back(version);
    }
    return versions;
}

// The files of the page-written kinds: removed now and then, so that first writes are killed too.
std::vector<std::wstring> FilesOf(const std::string& kind) {
    if (kind == "rasinfo")
        return {kRasInfoPath};
    if (kind == "wallpaper")
        return std::vector<std::wstring>(std::begin(kWallpaperCopies), std::end(kWallpaperCopies));
    if (kind == "logo")
        return std::vector<std::wstring>(std::begin(kLogoFiles), std::end(kLogoFiles));
    if (kind == "logocfg")
        return {kLogoCfgPath};
    return {};
}

// A copy of the device without the files a replacement writes beside its file, so that only what each
// file's own name holds can be read there; removed by the caller.
std::string PlainCopy(const std::string& device) {
    namespace fs = std::filesystem;
    std::string copy = device + "-plain";
    std::error_code ignored;
    fs::remove_all(copy, ignored);
    fs::copy(device, copy, fs::copy_options::recursive);
    std::vector<fs::path> beside;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(copy) / "fs")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".new" || extension == ".old")
            beside.push_back(entry.path());
    }
    for (const fs::path& path : beside)
        fs::remove(path, ignored);
    return copy;
}

void RemoveFiles(const std::vector<std::wstring>& files) {
    for (const std::wstring& file : files)
        for (const WCHAR* suffix : {L"", L".new", L".old"})
            DeleteFileW((file + suffix).c_str());
}

int RunTest(const std::string& self, int kills, unsigned seed) {
    std::mt19937 random(seed);
    int failures = 0, plainFailures = 0, hitMidRun = 0, firstWrites = 0;
    for (const char* kind : kKinds) {
        const int hitBefore = hitMidRun;
        qmr::testing::TempDevice device;
        for (const char* folder : {"QMRFlash/$QMR$/Logo", "NANDFlash", "Storagecard"})
            device.makeDir(folder);
        // What must survive every write beside the version.
        if (std::string(kind) == "registry") {
            HKEY key = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr);
            RegSetValueExW(key, L"Keep", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"kept"),
                           5 * sizeof(WCHAR));
            RegCloseKey(key);
        } else if (std::string(kind) == "unit") {
            qmr::unit::SimUnit::Instance().SetIntSetting("audio.item7", 4242);
        } else if (std::string(kind) == "ini") {
            WriteIniString(L"T", L"Keep", L"kept", kIniPath);
        }
        const std::vector<std::wstring> files = FilesOf(kind);
        // The page-written files start missing: the first kill may cut their very first write.
        long current = -1;
        if (files.empty()) {
            Write(kind, 0);
            current = 0;
        }
        const std::string root = device.root().string();
        for (int k = 0; k < kills; ++k) {
            if (!files.empty() && k % 8 == 7) {
                RemoveFiles(files);
                current = -1;
            }
            firstWrites += current == -1;
            int out = -1;
            const pid_t pid = Start({self, "write", kind, root, std::to_string(current + 1)}, out);
            if (pid <= 0) {
                std::fprintf(stderr, "kill_writes: no writer process\n");
                return 1;
            }
            const std::string ready = ReadLine(out);
            usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 12000)(random)));
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            const long done = LastDone(ready + Drain(out), current);
            hitMidRun += done > current;
            auto whole = [done](const std::vector<long>& versions) {
                bool all = !versions.empty();
                for (const long version : versions)
                    all = all && (version == done || version == done + 1);
                return all;
            };
            auto report = [&](const char* how, const std::vector<long>& versions) {
                std::string seen;
                for (const long version : versions)
                    seen += " " + std::to_string(version);
                std::fprintf(stderr, "kill_writes: %s after kill %d: %s as%s, expected %ld or %ld\n", kind, k,
                             how, seen.c_str(), done, done + 1);
            };
            const std::vector<long> found = ReadInChild(self, kind, root, false);
            if (!whole(found)) {
                report("reads", found);
                ++failures;
                break;
            }
            const std::vector<long> plain = ReadInChild(self, kind, root, true);
            if (!whole(plain)) {
                report("its own name reads", plain);
                ++plainFailures;
            }
            long oldest = done + 1;
            for (const long version : found)
                oldest = std::min(oldest, version);
            // The next writer starts after the oldest file: each file then holds its version or the next.
            current = oldest;
        }
        std::printf("kill_writes: %s: %d kills, %d after at least one whole write, last version %ld\n", kind,
                    kills, hitMidRun - hitBefore, current);
    }
    const int total = kills * static_cast<int>(std::size(kKinds));
    std::printf("kill_writes: %d kills in all, %d after at least one whole write, %d during a first write, "
                "%d failures, %d with the file missing or torn at its own name\n",
                total, hitMidRun, firstWrites, failures, plainFailures);
    return failures == 0 && plainFailures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qmr::debuglog::EchoOff();
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool plain = mode == "read" && argc == 5 && std::string(argv[4]) == "plain";
    if ((mode == "write" && argc == 5) || (mode == "read" && (argc == 4 || plain))) {
        if (mode == "read") {
            const std::string device = plain ? PlainCopy(argv[3]) : argv[3];
            qmr::SetDeviceRoot(device);
            for (const long version : Read(argv[2]))
                std::printf("%ld ", version);
            std::printf("\n");
            if (plain) {
                std::error_code ignored;
                std::filesystem::remove_all(device, ignored);
            }
            return 0;
        }
        qmr::SetDeviceRoot(argv[3]);
        std::printf("ready\n"); // started: the kill is timed from here, however long loading took
        std::fflush(stdout);
        for (long version = std::strtol(argv[4], nullptr, 10);; ++version) {
            Write(argv[2], version);
            std::printf("done %ld\n", version);
            std::fflush(stdout);
        }
    }
    const int kills = argc > 1 ? std::atoi(argv[1]) : 100;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 20261230u;
    return RunTest(argv[0], kills, seed);
}
