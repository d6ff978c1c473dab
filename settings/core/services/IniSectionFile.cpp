// The INI-style section files: UTF-16LE text, "[S]" header lines, "K=V" lines and "[-S-]" end lines, CRLF.
#include "IniSectionFile.h"

#include "CIniFileText.h"
#include "FileReplace.h"
#include "IniText.h"

#include <memory>
#include <new>

namespace {

// These files hold a few kilobytes; anything far larger is not one of them.
const ULONGLONG kMaxFileBytes = 1024 * 1024;

CString NewPath(const CString& path) {
    return NewFilePath(path);
}

// Reads the whole of an open file. False for an empty, oversized or short file.
bool ReadAll(CFile& file, ini::Units& text) {
    const ULONGLONG length = file.GetLength();
    if (length == 0 || length > kMaxFileBytes)
        return false;
    // Held by a unique_ptr: Read may throw a file error past this frame.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[length]);
    if (!buffer)
        return false;
    if (file.Read(buffer.get(), static_cast<UINT>(length)) != length)
        return false;
    text = ini::UnitsFromBytes(buffer.get(), static_cast<size_t>(length));
    return true;
}

ini::Units Units(const CString& text) {
    return ini::UnitsFromWide(text);
}

// Writes bytes to a new file, flushed, so that it is complete before it replaces anything.
// Opens path with flags, runs use on the open file and closes it; false when the open, use or a file error
// failed.
template <class Use> bool WithOpenFile(const CString& path, UINT flags, Use use) {
    CFile file;
    try {
        if (!file.Open(path, flags))
            return false;
        const bool used = use(file);
        file.Close();
        return used;
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
}

bool WriteNewFile(const CString& path, const std::string& bytes) {
    return WithOpenFile(path,
                        CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary,
                        [&](CFile& file) {
                            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
                            file.Flush();
                            return true;
                        });
}

// Writes text beside path and moves it over path in one step; path is untouched when that fails.
bool ReplaceText(const CString& path, const ini::Units& text) {
    // A rewrite cut short is finished first: its new file may be the only whole text.
    if (!FinishCutShortReplace(path))
        return false;
    if (!WriteNewFile(NewPath(path), ini::BytesFromUnits(text))) {
        DeleteFileW(NewPath(path));
        return false;
    }
    if (!ReplaceWithNewFile(path)) {
        DeleteFileW(NewPath(path)); // the old text is still whole at path
        return false;
    }
    return true;
}

// Opens path for reading and writing (created when missing, as the unit's writer does) and reads its text;
// an empty file gives an empty text.
bool ReadForRewrite(const CString& path, ini::Units& text) {
    // Finish a rewrite that was cut short before reading what it left.
    if (!FinishCutShortReplace(path))
        return false;
    text.clear();
    return WithOpenFile(path,
                        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                            CFile::shareExclusive | CFile::typeBinary,
                        [&](CFile& file) { return file.GetLength() == 0 || ReadAll(file, text); });
}

} // namespace

int ReadIniSectionKeys(CStringArray& keys, const CString& section, const CString& path) {
    return CIniFileText(path).ReadSectionKeys(keys, section);
}

int GetIniSectionKeys(CStringArray& keys, const CString& section, const CString& path) {
    return CIniFileText(path).GetSectionKeys(keys, section);
}

CString ReadIniString(const CString& section, const CString& key, const CString& defaultValue,
                      const CString& path) {
    return CIniFileText(path).ReadString(section, key, defaultValue);
}

bool ReadIniFileUnits(const CString& path, ini::Units& text) {
    return !path.IsEmpty() &&
           WithOpenFile(FileToRead(path), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary,
                        [&](CFile& file) { return ReadAll(file, text); });
}

int WriteIniString(const CString& section, const CString& key, const CString& value, const CString& path) {
    const ini::Units name = Units(section);
    const ini::Units keyUnits = Units(key);
    const ini::Units valueUnits = Units(value);
    // A line break or "=" in these would add lines or keys of its own to the file.
    if (!ini::IsValidKey(keyUnits) || !ini::IsValidName(name) || !ini::IsValidValue(valueUnits))
        return 0;
    if (path.IsEmpty())
        return 0;

    ini::Units text;
    if (!ReadForRewrite(path, text))
        return 0;

    ini::KeySearchReport report;
    const bool edited = ini::SetValue(text, name, keyUnits, valueUnits, report);
    if (report.searched)
        NKDbgPrintfW(L"[tavo]-----iIndex2 = %d,,,,iIndexT = %d\n", report.found, report.searchStart);
    if (!edited)
        return 0;
    return ReplaceText(path, text) ? 1 : 0;
}

int WriteIniSectionFile(const CString& section, const CStringArray& keys, const CStringArray& values,
                        const CString& path) {
    const ini::Units name = Units(section);
    if (path.IsEmpty() || !ini::IsValidName(name) || keys.GetSize() == 0 ||
        keys.GetSize() != values.GetSize())
        return 0;
    ini::Units text;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const ini::Units key = Units(keys.GetAt(i));
        const ini::Units value = Units(values.GetAt(i));
        if (!ini::IsValidKey(key) || !ini::IsValidValue(value))
            return 0;
        ini::KeySearchReport report;
        if (!ini::SetValue(text, name, key, value, report))
            return 0;
    }
    return ReplaceText(path, text) ? 1 : 0;
}
