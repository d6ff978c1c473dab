// CMediaFileList: the search thread that builds the four type lists, the lookups and the cache file.
#include "CMediaFileList.h"

#include <afxfile.h>

#include "qmr/utf16.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

namespace {

// The marks are appended to a folder's path to make the first and last entry of its block, so
// "\Card\A" is framed by "\Card\A_QMR_begin" and "\Card\A_QMR_end". GetFolderItems finds a block
// by rebuilding these two strings.
const WCHAR kBeginMark[] = L"_QMR_begin";
const WCHAR kEndMark[] = L"_QMR_end";

// Block state of FinishList's walk.
enum class BlockState { Outside, InsideEmpty, InsideWithContent };

// Paths and extensions match without regard to case; the length test turns most unequal pairs away
// before any folding.
bool SameNoCase(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() && a.CompareNoCase(b) == 0;
}

// The part of a path before its last backslash; `whole` when it has none.
CString FolderOf(const CString& path, const CString& whole) {
    const int cut = path.ReverseFind(L'\\');
    return cut < 0 ? whole : path.Left(cut);
}

// Wide text from UTF-16 code units: pairs join, a lone surrogate becomes U+FFFD.
CString FromUtf16Units(const uint8_t* bytes, size_t units) {
    std::wstring text;
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const uint32_t low = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(static_cast<WCHAR>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        text.push_back(u >= 0xD800 && u < 0xE000 ? WCHAR(0xFFFD) : static_cast<WCHAR>(u));
    }
    return CString(text.c_str(), static_cast<int>(text.size()));
}

// Writes the buffer's used part; false when the file position did not move by exactly that much.
bool Flush(CFile& file, const uint8_t* buffer, size_t& used) {
    // An empty buffer counts as success, so the closing flush of a list without files does not
    // fail the save.
    if (used == 0)
        return true;
    const ULONGLONG before = file.GetPosition();
    file.Write(buffer, static_cast<UINT>(used));
    const bool whole = file.GetPosition() - before == used;
    // Reset even after a short write: the caller gives the save up on false, and the buffer is not
    // written again.
    used = 0;
    return whole;
}

} // namespace

CMediaFileList::CMediaFileList() : m_strBeginMark(kBeginMark), m_strEndMark(kEndMark) {
    std::memset(&m_findData, 0, sizeof(m_findData));
}

CMediaFileList::~CMediaFileList() {
    StopSearch();
    // A search that ended by itself may still be on its way out (it posts its notice last).
    if (m_hSearchThread != nullptr) {
        WaitForSingleObject(m_hSearchThread, INFINITE);
        CloseHandle(m_hSearchThread);
        m_hSearchThread = nullptr;
    }
}

// ---- Search

BOOL CMediaFileList::StartSearch(HWND notifyWnd, const CString& root, MediaType type) {
    // Refused without a window, a root or a valid type, and while a search runs. A refusal leaves
    // the lists and the running search as they are.
    if (notifyWnd == nullptr || root.IsEmpty() || !IsValidType(type) || m_bSearching.load()) {
        // The refusal goes to the owner of the last accepted search; before the first there is none.
        if (m_hNotifyWnd != nullptr)
            PostMessageW(m_hNotifyWnd, WM_MEDIALIST_NOTIFY, MEDIALIST_SEARCH_REFUSED, 0);
        return FALSE;
    }
    // The thread of the last search has cleared its flag; let it finish posting before starting anew.
    if (m_hSearchThread != nullptr) {
        WaitForSingleObject(m_hSearchThread, INFINITE);
        CloseHandle(m_hSearchThread);
        m_hSearchThread = nullptr;
    }
    m_hNotifyWnd = notifyWnd;
    m_strSearchRoot = root;
    m_nSearchType = type;
    // Must come after the wait above, since the lists belong to the search thread until it has
    // ended.
    ClearLists();
    m_searchBlock.m_strScanFolder = root;
    // The thread gets only the address of this block and finds its object through it. The block is
    // a member, so the object has to outlive the thread, which is why the destructor waits.
    m_searchBlock.m_pSearchOwner = this;
    m_nScanDepth = 0;
    m_bStopSearch.store(FALSE);
    // Set before the thread exists. Set afterwards, it could overwrite the clearing done by a very
    // short search and leave every lookup refused; lookups could also read lists that are already
    // being written.
    m_bSearching.store(TRUE);
    m_hSearchThread = CreateThread(nullptr, 0, SearchThreadProc, &m_searchBlock, 0, nullptr);
    if (m_hSearchThread == nullptr) {
        // No thread will clear the flag in this case, so it is taken back here; otherwise no later
        // search could start.
        m_bSearching.store(FALSE);
        return FALSE;
    }
    return TRUE;
}

// Answers FALSE when nothing is running and then keeps the lists of a finished search. When it
// does stop one, the lists end up empty, as a half-built list has no file numbers.
BOOL CMediaFileList::StopSearch() {
    if (!m_bSearching.load())
        return FALSE;
    m_bStopSearch.store(TRUE);
    if (m_hSearchThread != nullptr) {
        // The thread looks at the stop flag between files and folders, so the wait is short in
        // most cases. It ends with PostMessageW, which does not wait for the receiver, so the
        // window's own thread can block here without a deadlock.
        WaitForSingleObject(m_hSearchThread, INFINITE);
        CloseHandle(m_hSearchThread);
        m_hSearchThread = nullptr;
    }
    m_bSearching.store(FALSE);
    ClearLists();
    return TRUE;
}

// Either pointer may be null when the caller does not want that value. The returned type is the
// one the last accepted search was started with.
int CMediaFileList::GetSearchInfo(HWND* notifyWnd, CString* root) const {
    if (notifyWnd != nullptr)
        *notifyWnd = m_hNotifyWnd;
    if (root != nullptr)
        *root = m_strSearchRoot;
    return m_nSearchType;
}

DWORD WINAPI CMediaFileList::SearchThreadProc(LPVOID block) {
    static_cast<stSearchBlock*>(block)->m_pSearchOwner->RunSearch();
    return 0;
}

// Depth first from the root: a folder's block, then each sub-folder's in sort order. The folders still
// to scan wait on a stack of their own, so a deep tree costs heap, not the thread's stack.
void CMediaFileList::RunSearch() {
    struct Pending {
        CString folder;
        int depth;
    };
    // Each entry carries its own depth, the root being 1, because entries of different levels lie
    // on the stack together.
    std::vector<Pending> pending{{m_searchBlock.m_strScanFolder, 1}};
    std::vector<CString> subFolders;
    while (!pending.empty() && !m_bStopSearch.load()) {
        // ScanFolder takes its folder from the search block, so this must be set before each call.
        m_searchBlock.m_strScanFolder = pending.back().folder;
        m_nScanDepth = pending.back().depth;
        pending.pop_back();
        subFolders.clear();
        ScanFolder(subFolders);
        // Pushed in reverse because the stack gives back the last one first: with A and B below
        // the root, B goes on before A, so A and everything under A are scanned before B.
        for (auto it = subFolders.rbegin(); it != subFolders.rend(); ++it)
            pending.push_back({*it, m_nScanDepth + 1});
    }
    m_nScanDepth = 0;
    // Runs after a stop too, but then leaves at its first check of the flag, and StopSearch clears
    // what was collected.
    FinishList();
    // Clear the flag before the notice, so that the owner's first lookup after it is answered.
    const HWND notifyWnd = m_hNotifyWnd;
    m_bSearching.store(FALSE);
    PostMessageW(notifyWnd, WM_MEDIALIST_NOTIFY, MEDIALIST_SEARCH_ENDED, 0);
}

// Gives the types to try, in rising order. The order counts: ScanFolder files a name under the
// first type whose filter has its extension, so an extension in the filters of types 0 and 2 goes
// to 0 in a search for all types.
bool CMediaFileList::TypeOrder(int* types, int& count) const {
    count = 0;
    if (m_nSearchType == MEDIA_ALL) {
        for (int t = 0; t < kTypeCount; ++t)
            types[count++] = t;
    } else if (m_nSearchType >= 0 && m_nSearchType < kTypeCount) {
        types[count++] = m_nSearchType;
    }
    return count > 0;
}

// One folder: its entries into the block of each type tried, the blocks onto the media lists, and its
// sub-folders, in sort order, for the caller to scan next.
void CMediaFileList::ScanFolder(std::vector<CString>& subFolderPaths) {
    const CString folder = m_searchBlock.m_strScanFolder;
    int types[kTypeCount];
    int typeCount = 0;
    TypeOrder(types, typeCount);
    // Resets every type, not just those searched, so nothing of the previous folder gets into this
    // folder's blocks.
    for (int t = 0; t < kTypeCount; ++t) {
        m_lstScan[t].clear();
        m_bFolderNoted[t] = FALSE;
    }
    std::list<stMediaFileItem> subFolders;

    m_hFind = FindFirstFileW(folder + L"\\*.*", &m_findData);
    if (m_hFind != INVALID_HANDLE_VALUE) {
        do {
            // The length is bounded by MAX_PATH, so a name that fills the array without a
            // terminator is not read past its end.
            const CString name(m_findData.cFileName,
                               static_cast<int>(wcsnlen(m_findData.cFileName, MAX_PATH)));
            const CString path = folder + L"\\" + name;
            if ((m_findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                // "." and ".." must be left out: they lead back to this folder and its parent, and
                // the scan would never end.
                if (name.CompareNoCase(L".") != 0 && name.CompareNoCase(L"..") != 0)
                    subFolders.emplace_back(path, TRUE, MEDIAITEM_SUBFOLDER);
                continue;
            }
            const CString extension = GetFileExtension(name);
            m_bFileMatched = FALSE;
            for (int i = 0; i < typeCount && !m_bFileMatched; ++i) {
                const int t = types[i];
                for (INT_PTR e = 0; e < m_arrExtFilter[t].GetSize(); ++e) {
                    if (!SameNoCase(m_arrExtFilter[t][e], extension))
                        continue;
                    // Noted once per type and folder, at the first match. FinishList uses these
                    // notes to decide which sub-folder entries lead to media.
                    if (!m_bFolderNoted[t]) {
                        m_lstMediaFolders[t].push_back(folder);
                        m_bFolderNoted[t] = TRUE;
                    }
                    // The number stays -1 until FinishList counts the files, since blocks without
                    // content must go first and the total order is not settled yet.
                    m_lstScan[t].emplace_back(path, FALSE, -1);
                    m_bFileMatched = TRUE;
                    break;
                }
            }
        } while (FindNextFileW(m_hFind, &m_findData) && !m_bStopSearch.load());
        FindClose(m_hFind);
        m_hFind = INVALID_HANDLE_VALUE;
    }

    for (int i = 0; i < typeCount; ++i) {
        // Checked per type, so a stop falls between whole blocks and a begin mark never stands in
        // a list without its end mark.
        if (m_bStopSearch.load())
            break;
        std::list<stMediaFileItem>& block = m_lstScan[types[i]];
        // Each type gets its own copy of all sub-folders, whether or not they hold that type;
        // FinishList removes the ones that do not.
        block.insert(block.begin(), subFolders.begin(), subFolders.end());
        block.sort();
        // The marks go on after the sort, which could otherwise move them away from the two ends
        // of the block.
        block.emplace_front(folder + m_strBeginMark, TRUE, MEDIAITEM_MARKER);
        block.emplace_back(folder + m_strEndMark, TRUE, MEDIAITEM_MARKER);
        // Splicing moves the nodes without copying and leaves the scan list empty.
        m_lstMedia[types[i]].splice(m_lstMedia[types[i]].end(), block);
    }

    subFolders.sort();
    for (const stMediaFileItem& entry : subFolders)
        subFolderPaths.push_back(entry.path);
}

// Drops sub-folder entries with no media below them and blocks left without content, then numbers the
// files of each list from 0.
void CMediaFileList::FinishList() {
    int types[kTypeCount];
    int typeCount = 0;
    TypeOrder(types, typeCount);
    for (int i = 0; i < typeCount; ++i) {
        if (m_bStopSearch.load())
            break;
        const int type = types[i];
        // Every recorded folder and each folder above it, folded, so each entry's test is one look-up.
        std::unordered_set<std::wstring> holding;
        for (CString folder : m_lstMediaFolders[type]) {
            folder.MakeLower();
            for (;;) {
                // A folder already in the set brought its parents with it, so climbing further
                // would add nothing. For "\Card\Music\Rock" the set gets "\card\music\rock",
                // "\card\music" and "\card".
                if (!holding.insert(std::wstring(folder.GetString(), folder.GetLength())).second)
                    break; // this folder and those above it are in already
                const int cut = folder.ReverseFind(L'\\');
                // A backslash at position 0 means that the top-level folder has just been added;
                // above it there is no name left.
                if (cut <= 0)
                    break;
                folder = folder.Left(cut);
            }
        }
        std::list<stMediaFileItem>& list = m_lstMedia[type];
        int counter = 0;
        // Marks are told apart by turn, not by text: outside a block a mark opens one, inside it
        // closes one. This works because ScanFolder puts in both marks of each block and blocks
        // never nest.
        BlockState state = BlockState::Outside;
        auto blockBegin = list.end();
        for (auto it = list.begin(); it != list.end();) {
            if (it->folder && it->index == MEDIAITEM_SUBFOLDER) {
                CString key = it->path;
                key.MakeLower();
                // The sub-folder neither holds a matching file nor lies above a folder that does,
                // so the entry goes and does not count as content.
                if (holding.count(std::wstring(key.GetString(), key.GetLength())) == 0) {
                    it = list.erase(it);
                    continue;
                }
                if (state == BlockState::InsideEmpty)
                    state = BlockState::InsideWithContent;
            } else if (it->folder && it->index == MEDIAITEM_MARKER) {
                if (state == BlockState::Outside) {
                    blockBegin = it;
                    state = BlockState::InsideEmpty;
                } else if (state == BlockState::InsideEmpty) {
                    // The block ended with nothing between its marks, so both go. Erasing from a
                    // std::list leaves other iterators valid, so `it` can still be used after
                    // blockBegin is gone.
                    list.erase(blockBegin);
                    it = list.erase(it);
                    state = BlockState::Outside;
                    continue;
                } else {
                    state = BlockState::Outside;
                }
            } else if (!it->folder) {
                // The counter runs on across blocks, so numbers rise through the whole list
                // without gaps; GetFileCount and GetNeighbourFile depend on that.
                it->index = counter++;
                if (state == BlockState::InsideEmpty)
                    state = BlockState::InsideWithContent;
            }
            ++it;
        }
    }
}

void CMediaFileList::ClearLists() {
    for (int t = 0; t < kTypeCount; ++t) {
        m_lstMedia[t].clear();
        m_lstMediaFolders[t].clear();
    }
}

// ---- Extensions

void CMediaFileList::SetExtFilter(const CString& text, MediaType type) {
    // The search thread reads the filters; they change only between searches.
    if (text.IsEmpty() || type < 0 || type >= kTypeCount || m_bSearching.load())
        return;
    // Only text between two bars is taken: "|mp3|wma|" gives "mp3" and "wma", while "mp3|wma|"
    // gives "wma" alone. The old extensions are dropped first, but an empty text leaves them
    // untouched.
    CStringArray& extensions = m_arrExtFilter[type];
    extensions.RemoveAll();
    int open = text.Find(L'|');
    while (open >= 0) {
        const int close = text.Find(L'|', open + 1);
        if (close < 0)
            break;
        extensions.Add(text.Mid(open + 1, close - open - 1));
        if (close >= text.GetLength() - 2)
            break;
        // The closing bar of one extension is also the opening bar of the next.
        open = close;
    }
}

// Joins the extensions of type 0 with bars between them only, as "mp3|wma". SetExtFilter needs a
// bar on both sides of an extension, so this text is not in the form it reads.
CString CMediaFileList::GetExtFilter() const {
    CString joined;
    for (INT_PTR i = 0; i < m_arrExtFilter[0].GetSize(); ++i) {
        if (!joined.IsEmpty())
            joined += L"|";
        joined += m_arrExtFilter[0][i];
    }
    return joined;
}

// Answers the part after the last dot, so "a.b.MP3" gives "MP3". A name without a dot and one
// ending in a dot both give an empty text.
CString CMediaFileList::GetFileExtension(const CString& name) {
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

BOOL CMediaFileList::IsValidType(int type) {
    return type >= 0 && type <= MEDIA_ALL;
}

// ---- Lookups (none while the search thread writes the lists)

bool CMediaFileList::ListReadable(int type) const {
    // Any lookup that reads a media list must ask this first, because the search thread changes
    // the lists without a lock and the flag is the only guard.
    return type >= 0 && type < kTypeCount && !m_bSearching.load();
}

BOOL CMediaFileList::GetFolderItems(const CString& folder, std::list<stMediaFileItem>& out,
                                    MediaType type) const {
    if (!ListReadable(type))
        return FALSE;
    // Emptied only once the list is readable, so a call during a search leaves the caller's
    // entries as they were.
    out.clear();
    const std::list<stMediaFileItem>& list = m_lstMedia[type];
    // The folder must be spelled as the scan built it, apart from case: the search root, then the
    // names joined by single backslashes. A trailing backslash would find no mark.
    const CString begin = folder + m_strBeginMark;
    const CString end = folder + m_strEndMark;
    auto isMarker = [](const stMediaFileItem& item, const CString& path) {
        return item.index == MEDIAITEM_MARKER && SameNoCase(item.path, path);
    };
    auto first =
        std::find_if(list.begin(), list.end(), [&](const stMediaFileItem& i) { return isMarker(i, begin); });
    if (first == list.end())
        return FALSE;
    ++first;
    auto last = std::find_if(first, list.end(), [&](const stMediaFileItem& i) { return isMarker(i, end); });
    // The entries between the marks, files and direct sub-folders, are copied out. A folder
    // without content has had its block removed and normally fails at the begin mark already.
    if (last == list.end() || first == last)
        return FALSE;
    out.insert(out.end(), first, last);
    return TRUE;
}

int CMediaFileList::GetFileCount(MediaType type) const {
    if (!ListReadable(type))
        return 0;
    const std::list<stMediaFileItem>& list = m_lstMedia[type];
    // The last file has the highest number, so its number plus one is the count: 11 gives 12.
    // Walking from the back passes only the entries after that file.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->folder)
            return it->index + 1;
    return 0;
}

CString CMediaFileList::GetFirstFile(MediaType type) const {
    if (!ListReadable(type))
        return CString();
    // Files are numbered from 0, so the index alone finds them; sub-folder and marker indexes must
    // be negative for this test to pass them over.
    for (const stMediaFileItem& item : m_lstMedia[type])
        if (item.index >= 0)
            return item.path;
    return CString();
}

CString CMediaFileList::GetLastFile(MediaType type) const {
    if (!ListReadable(type))
        return CString();
    const std::list<stMediaFileItem>& list = m_lstMedia[type];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->index >= 0)
            return it->path;
    return CString();
}

CString CMediaFileList::GetFilePath(int number, MediaType type) const {
    if (!ListReadable(type))
        return CString();
    for (const stMediaFileItem& item : m_lstMedia[type])
        if (!item.folder && item.index == number)
            return item.path;
    return CString();
}

int CMediaFileList::GetFileIndex(const CString& path, MediaType type) const {
    if (!ListReadable(type))
        return -1;
    // Every entry is compared, not only files, so the path of a listed sub-folder answers with
    // that entry's index rather than a file number.
    for (const stMediaFileItem& item : m_lstMedia[type])
        if (SameNoCase(item.path, path))
            return item.index;
    return -1;
}

int CMediaFileList::GetNextFile(UINT current, MediaType type, CString& path, BOOL& folderChanged) const {
    return GetNeighbourFile(current, type, path, folderChanged, true);
}

int CMediaFileList::GetPrevFile(UINT current, MediaType type, CString& path, BOOL& folderChanged) const {
    return GetNeighbourFile(current, type, path, folderChanged, false);
}

int CMediaFileList::GetNeighbourFile(UINT current, MediaType type, CString& path, BOOL& folderChanged,
                                     bool next) const {
    path.Empty();
    folderChanged = FALSE;
    const int count = GetFileCount(type);
    // With one file there is no neighbour. The unsigned comparison also refuses a negative number
    // that a caller turned into a UINT.
    if (!ListReadable(type) || count <= 1 || current >= static_cast<UINT>(count))
        return -1;
    const int from = static_cast<int>(current);
    // Wraps at both ends: with 3 files, next after 2 is 0 and previous before 0 is 2.
    const int target = next ? (from == count - 1 ? 0 : from + 1) : (from == 0 ? count - 1 : from - 1);
    CString currentPath;
    bool sawCurrent = false;
    bool sawTarget = false;
    // One pass collects both paths, in whichever order they come; after a wrap from the last file
    // to the first, the target is met before the current one.
    for (const stMediaFileItem& item : m_lstMedia[type]) {
        if (item.folder)
            continue;
        if (item.index == from) {
            currentPath = item.path;
            sawCurrent = true;
        }
        if (item.index == target) {
            path = item.path;
            sawTarget = true;
        }
        if (sawCurrent && sawTarget)
            break;
    }
    if (!sawTarget)
        return -1;
    // Compares the folder parts, so going from "\Card\A\1.mp3" to "\Card\B\2.mp3" sets it. The
    // different fallbacks make two paths without any backslash count as a change as well.
    folderChanged = !SameNoCase(FolderOf(path, CString()), FolderOf(currentPath, currentPath));
    return target;
}

// The files must match the strings in number and order, without regard to case. No strings and no
// files count as the same.
BOOL CMediaFileList::IsSameList(const std::list<CString>& strings, MediaType type) const {
    if (!ListReadable(type))
        return FALSE;
    auto next = strings.begin();
    for (const stMediaFileItem& item : m_lstMedia[type]) {
        if (item.index < 0)
            continue;
        // Files left over after the last string make the lists differ, as strings left over do.
        if (next == strings.end() || !SameNoCase(item.path, *next))
            return FALSE;
        ++next;
    }
    return next == strings.end();
}

void CMediaFileList::CollectMusicFiles() {
    // Emptied before the check, so a call during a search leaves an empty array and not the result
    // of an earlier list.
    m_arrMusicFiles.RemoveAll();
    if (!ListReadable(0))
        return;
    for (const stMediaFileItem& item : m_lstMedia[0]) {
        const CString tail = item.path.Right(4);
        if (tail == L".mp3" || tail == L".wma")
            m_arrMusicFiles.Add(item.path);
    }
}

// ---- Cache file

std::vector<uint8_t> CMediaFileList::EncodeCacheRecord(const CString& path) {
    const std::vector<uint8_t> text =
        qmr::EncodeUtf16Le(std::wstring_view(path.GetString(), path.GetLength()));
    // The length word counts UTF-16 units, not bytes, and is written low byte first: a text of 6
    // units gives 06 00 00 00 and 12 bytes of text, 16 bytes in all.
    const uint32_t units = static_cast<uint32_t>(text.size() / 2);
    std::vector<uint8_t> record(4 + text.size());
    for (int i = 0; i < 4; ++i)
        record[i] = static_cast<uint8_t>(units >> (8 * i));
    std::copy(text.begin(), text.end(), record.begin() + 4);
    return record;
}

// Appends each complete record to out and returns how many bytes those took, so the caller can
// keep the rest. Of 30 bytes holding a record of 16 and the start of one of 20, it uses 16 and
// leaves 14.
size_t CMediaFileList::ParseCacheRecords(const uint8_t* data, size_t size, std::list<CString>& out) {
    size_t pos = 0;
    // A record is complete with its length word and its text; a last record of length 0 is one too.
    while (data != nullptr && size - pos >= 4) {
        // Held in 64 bits so that doubling the largest possible length word cannot overflow and
        // pass the check below.
        const uint64_t units =
            static_cast<uint64_t>(data[pos]) | (static_cast<uint64_t>(data[pos + 1]) << 8) |
            (static_cast<uint64_t>(data[pos + 2]) << 16) | (static_cast<uint64_t>(data[pos + 3]) << 24);
        if (size - pos - 4 < 2 * units)
            break;
        out.push_back(FromUtf16Units(data + pos + 4, static_cast<size_t>(units)));
        pos += 4 + static_cast<size_t>(2 * units);
    }
    return pos;
}

// Written beside the file and put in its place only when whole, so a failed save leaves the old cache
// (or none), never part of a new one.
BOOL CMediaFileList::SaveList(const CString& file, MediaType type) const {
    // The list stays readable only while no search starts, so the owner must not begin one during
    // the save.
    if (!ListReadable(type))
        return FALSE;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCacheBufferBytes]);
    if (!buffer)
        return FALSE;
    const CString temp = file + L".tmp";
    CFile out;
    if (!out.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    bool ok = true;
    try {
        size_t used = 0, files = 0;
        ULONGLONG total = 0;
        for (const stMediaFileItem& item : m_lstMedia[type]) {
            if (item.index < 0)
                continue;
            const std::vector<uint8_t> record = EncodeCacheRecord(item.path);
            // A record that no buffer could hold, or a cache beyond the largest index, would never load.
            total += record.size();
            // The limits mirror those of LoadList, which needs a whole record in its buffer and
            // refuses a cache with too many files or bytes.
            if (record.size() > kCacheBufferBytes || ++files > kMaxCacheFiles || total > kMaxCacheBytes) {
                ok = false;
                break;
            }
            // The length word and the text each go in whole: flush first when the rest would not hold it.
            if (kCacheBufferBytes - used < 4 && !Flush(out, buffer.get(), used)) {
                ok = false;
                break;
            }
            std::memcpy(buffer.get() + used, record.data(), 4);
            used += 4;
            // After this flush the buffer is empty, and the size check above has made sure that
            // the text then fits.
            if (kCacheBufferBytes - used < record.size() - 4 && !Flush(out, buffer.get(), used)) {
                ok = false;
                break;
            }
            std::memcpy(buffer.get() + used, record.data() + 4, record.size() - 4);
            used += record.size() - 4;
        }
        ok = ok && Flush(out, buffer.get(), used);
        // Closed inside the try, since closing can throw too, and before the rename, which needs
        // the file to be shut.
        out.Close();
    } catch (CException* e) {
        e->Delete();
        ok = false;
        out.Abort();
    }
    try {
        // The old file has to go first because the rename fails when the target name exists.
        if (ok && GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
            CFile::Remove(file);
        if (ok)
            CFile::Rename(temp, file);
    } catch (CException* e) {
        e->Delete();
        ok = false;
    }
    if (!ok)
        DeleteFileW(temp);
    return ok ? TRUE : FALSE;
}

BOOL CMediaFileList::LoadList(const CString& file, std::list<CString>& out) {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCacheBufferBytes]);
    if (!buffer)
        return FALSE;
    out.clear();
    CFile in;
    if (!in.Open(file, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    // Bytes of a record cut off by the end of the buffer; they move to its front and the next read
    // continues behind them.
    size_t carried = 0;
    bool readFailed = false;
    try {
        if (in.GetLength() > kMaxCacheBytes) {
            in.Close();
            return FALSE;
        }
        for (;;) {
            // When a record is too long for the buffer, no room is left, the read asks for 0 bytes
            // and gets 0, and the loop ends with bytes still carried.
            const UINT got = in.Read(buffer.get() + carried, static_cast<UINT>(kCacheBufferBytes - carried));
            if (got == 0)
                break;
            const size_t have = carried + got;
            const size_t used = ParseCacheRecords(buffer.get(), have, out);
            if (out.size() > kMaxCacheFiles) {
                out.clear();
                in.Close();
                return FALSE;
            }
            std::memmove(buffer.get(), buffer.get() + used, have - used);
            carried = have - used;
            std::memset(buffer.get() + carried, 0, kCacheBufferBytes - carried);
        }
        in.Close();
    } catch (CException* e) {
        e->Delete();
        readFailed = true;
        in.Abort();
    }
    // Bytes left over mean that the last record is incomplete, which fails the load. Records read
    // before that stay in out, so the caller must go by the result; an empty file succeeds with an
    // empty list.
    return !readFailed && carried == 0 ? TRUE : FALSE;
}
