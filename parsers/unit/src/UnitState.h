// The unit's settings: documented defaults, overridden by the device's unit.ini, changes written back to it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IniDocument.h"

namespace qmr::unit {

// Keys are "section.name" (for instance "audio.item5"); every key has a default in UnitDefaults().
class UnitState {
public:
    // Reads <device>/unit.ini; a missing file leaves every default.
    void Load(const std::string& iniHostPath);
    // The settings of a unit.ini text, kept in memory only (nothing is written back).
    void Parse(const std::string& text);

    int64_t Int(const std::string& key) const;
    std::wstring Text(const std::string& key) const;
    // Bytes written as hexadecimal pairs; a value with fewer than size bytes falls back to the default.
    std::vector<BYTE> Bytes(const std::string& key, size_t size) const;

    // Each change is written to unit.ini at once.
    void SetInt(const std::string& key, int64_t value);
    void SetText(const std::string& key, const std::wstring& value);
    void SetBytes(const std::string& key, const std::vector<BYTE>& value);

private:
    std::string Raw(const std::string& key) const;
    void SetRaw(const std::string& key, const std::string& value);

    IniDocument m_doc;
    std::string m_path;
};

// Every key the unit knows, with its value on a unit without unit.ini (every feature on).
const std::map<std::string, std::string>& UnitDefaults();

} // namespace qmr::unit
