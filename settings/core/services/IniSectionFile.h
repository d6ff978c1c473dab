// The INI-style section files: UTF-16LE text, "[S]" header lines, "K=V" lines and "[-S-]" end lines, CRLF.
#pragma once

#include <afx.h>

#include "IniText.h"

// Look-ups of one file that read it once: CIniFileText (CIniFileText.h). Each call here reads the file.

// Appends the keys of section's lines, in file order, up to its end line (none without one). A line
// without "=" gives no key. TRUE when the section was found with its end line; FALSE otherwise.
int ReadIniSectionKeys(CStringArray& keys, const CString& section, const CString& path);

// As ReadIniSectionKeys, but a section without its end line reaches to the next section's line or the end
// of the file. TRUE when the section was found.
int GetIniSectionKeys(CStringArray& keys, const CString& section, const CString& path);

// The value of key in section (the line of that section that starts with key + "="), or defaultValue.
CString ReadIniString(const CString& section, const CString& key, const CString& defaultValue,
                      const CString& path);

// Sets key in section to value, creating the file, the section (appended at the end) or the key (as the
// section's first line) as needed. The new text goes to a file beside path that then replaces it, so an
// interruption leaves the old or the new text. 1 when written; 0 otherwise, with the file unchanged.
int WriteIniString(const CString& section, const CString& key, const CString& value, const CString& path);

// Replaces the file at path by one holding only section, its keys set to values in order as WriteIniString
// would set them one by one on an empty file (so the last key is the first line). The text is built beside
// path and replaces it in one step. 1 when written; 0, with the file unchanged, for no keys, a key list
// and value list of different lengths, a name, key or value WriteIniString refuses, or a failed write.
int WriteIniSectionFile(const CString& section, const CStringArray& keys, const CStringArray& values,
                        const CString& path);

// The text of the file the readers read at path, as stored (its whole new file after a replacement cut
// short). False for an empty, missing or oversized (over 1 MiB) file.
bool ReadIniFileUnits(const CString& path, ini::Units& text);
