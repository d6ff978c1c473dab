// Replacing a file by a new one written beside it ("<file>.new") and moved over it in one rename, so that
// the file's own name holds the whole old file or the whole new one at every moment.
#pragma once

#include <afx.h>

#include <vector>

// "<path>.new": where a new file is written before it replaces path.
CString NewFilePath(const WCHAR* path);

// The file a reader opens: path, or its whole new file when a replacement of an older build stopped after
// moving the old file aside ("<path>.old" beside the new file). A new file without the old one beside it
// may be cut short and is never taken.
CString FileToRead(const WCHAR* path);

// Finishes such a replacement cut short between its moves, and removes an old file left aside once path
// holds a whole file, so that the next write neither overwrites the only whole copy nor leaves a new file
// that readers could take. False when it could not: the writer must then leave the files alone.
bool FinishCutShortReplace(const WCHAR* path);

// Moves path's whole new file over it in one step (a rename that replaces the old file).
bool ReplaceWithNewFile(const WCHAR* path);

// Writes data to the new file of every path, and only when all are whole puts each in its path's place.
// False (the new files removed) when the volume lacks room or a write fails.
bool ReplaceFilesWith(const std::vector<CString>& paths, const BYTE* data, DWORD size);
