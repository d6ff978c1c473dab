// Layout files: the framework's XML description of a page's controls, read into stCtrlData records.
#pragma once

#include <QMRCtrlData.h>

#include <memory>
#include <string>
#include <vector>

namespace qmr::frame {

using CtrlRecords = std::vector<std::unique_ptr<stCtrlData>>;

// Parses layout XML; on any error writes one debug line naming the file and the fault and yields no records.
bool ParseLayout(const char* data, size_t size, const std::wstring& nameForLog, CtrlRecords& records);
// Reads a layout file beside the host program (or at a unit path); a file read before and unchanged since
// (size and time) is not parsed again.
bool ReadLayoutFile(const WCHAR* fileName, CtrlRecords& records);
// A deep copy of a record.
void CopyCtrlData(const stCtrlData& from, stCtrlData& to);
// The control type id for a layout type name ("button", ...) or a GUID text; false when unknown.
bool CtrlTypeFromName(const std::string& name, GUID& type);
const char* CtrlTypeName(const GUID& type);

} // namespace qmr::frame
