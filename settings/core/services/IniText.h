// The text logic of the INI-style section files, on the file's own 16-bit code units.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ini {

// A file's text as it is stored: UTF-16 code units, so that a rewrite keeps every other byte as it was.
typedef std::u16string Units;

// The text of a file's bytes (little-endian pairs; an odd last byte is dropped). Like the unit's readers,
// the text ends at the first NUL.
Units UnitsFromBytes(const BYTE* bytes, size_t length);
// The bytes of a text (little-endian, no byte-order mark added).
std::string BytesFromUnits(const Units& text);
// Wide text to code units (surrogate pairs above U+FFFF) and back (an unpaired surrogate gives U+FFFD).
Units UnitsFromWide(const WCHAR* text);
std::wstring WideFromUnits(const char16_t* units, size_t length);

// Where one section lies in a text.
struct Section {
    size_t header = 0;       // position of "[name]"
    size_t body = 0;         // first character after the header line
    size_t end = 0;          // where its lines stop: the next header or end line, else the text end
    bool hasEndLine = false; // the line at end is this section's own end line (with its line end)
};

// Finds the header line "[name]" + CRLF that starts a line; a header without a line end is not found.
bool FindSection(const Units& text, const Units& name, Section& section);

// The keys of the section's lines in file order: for each line that holds "=", the text before its first
// "=". Lines without "=" (blank lines, comments) give nothing.
std::vector<Units> SectionKeys(const Units& text, const Section& section);

// Where a key's value lies: the first line of the section that starts with key + "=".
struct KeyValue {
    size_t key = 0;   // start of the key line
    size_t value = 0; // first character after "="
    size_t lineEnd = 0;
};
enum class KeySearch { NotFound, Found, NoLineEnd };
KeySearch FindKey(const Units& text, const Section& section, const Units& key, KeyValue& found);

// Whether a text may stand as a section name, key or value without breaking the line structure.
bool IsValidName(const Units& name);
bool IsValidKey(const Units& key);
bool IsValidValue(const Units& value);

// The value of key in section, as the readers take it. False when the section or key is missing or the
// key's line has no line end.
bool GetValue(const Units& text, const Units& section, const Units& key, Units& value);

// How the writer's key search went, for its debug line.
struct KeySearchReport {
    bool searched = false; // the section was found and its key looked for
    int found = -1;        // where the key line starts, -1 when not found
    int searchStart = 0;   // where the search began: the line after the header
};

// Sets key in section: a missing or empty text becomes "[S]", "K=V", "[-S-]" (each with CRLF), a missing
// section is appended, a missing key becomes the section's first line, and an existing value is
// replaced. False, with text unchanged, when the key's line has no line end or the result would not
// read back as value.
bool SetValue(Units& text, const Units& section, const Units& key, const Units& value,
              KeySearchReport& report);

} // namespace ini
