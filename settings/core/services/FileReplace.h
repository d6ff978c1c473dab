// Replacing a file by a new one written beside it ("<file>.new"), so that a write cut short anywhere leaves
// the old file or the whole new one.
#pragma once

#include <afx.h>

#include <vector>

// "<path>.new": where a new file is written before it replaces path.
CString NewFilePath(const WCHAR* path);

// The file a reader opens: path, or its whole new file when a replacement stopped after moving the old
// file aside ("<path>.old" beside the new file). A new file without the old one beside it may be cut short
// and is never taken.
CString FileToRead(const WCHAR* path);

// Finishes a replacement that stopped between its moves, so that the next write does not overwrite the only
// whole copy. False when it could not: the writer must then leave the files alone.
bool FinishCutShortReplace(const WCHAR* path);

// Moves path's whole new file over it: the old file moves aside first and comes back when the move fails.
bool ReplaceWithNewFile(const WCHAR* path);

// Writes data to the new file of every path, and only when all are whole puts each in its path's place.
// False (the new files removed) when the volume lacks room or a write fails.
bool ReplaceFilesWith(const std::vector<CString>& paths, const BYTE* data, DWORD size);
