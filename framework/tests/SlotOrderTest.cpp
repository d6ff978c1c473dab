// The vtable slots of the page class, the control interface and the host interfaces are where callers expect.
#include "FrameTestSupport.h"

#include <QMRProcessor.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Itanium C++ ABI: a pointer to a virtual member function holds 1 + the byte offset of its vtable entry.
template <class F> long VtableIndex(F f) {
    // The copy below reads two machine words, so the build stops on an ABI that packs member
    // function pointers differently.
    static_assert(sizeof(F) == 2 * sizeof(void*), "member function pointer of this ABI");
    // The first word is the function address or the tagged vtable offset. The second adjusts the
    // this pointer and plays no part in the index.
    uintptr_t words[2];
    std::memcpy(words, &f, sizeof words);
    // Vtable offsets are multiples of the pointer size, so adding 1 makes them odd, while a plain
    // function's address is taken to be even. The -1 returned for a non-virtual function equals no
    // expected slot, so an operation that stops being virtual fails its row.
    if ((words[0] & 1) == 0)
        return -1; // not virtual
    // With 8-byte pointers a first word of 121 gives (121 - 1) / 8 = entry 15.
    return static_cast<long>((words[0] - 1) / sizeof(void*));
}

// The page class's slot: its virtual destructor takes two entries, so slots after 14 sit one entry later.
long PageSlot(long entry) {
    // Entries 14 and 15 both belong to the destructor, which counts as slot 14. Entry 13 stays
    // slot 13, entry 16 becomes slot 15 and entry 35 becomes slot 34. A -1 from VtableIndex passes
    // through unchanged and still fails the comparison.
    return entry > 14 ? entry - 1 : entry;
}

using Page = CQMRPage;
using CreateVec = int (Page::*)(UINT, UINT, PFN_QMRCTRLCALLBACK, void*, HWND, IQMRCtrlBase**, GUID, UINT,
                                RECT*, const WCHAR*, std::vector<int>);
using CreateVa = int (Page::*)(UINT, UINT, PFN_QMRCTRLCALLBACK, void*, HWND, IQMRCtrlBase**, GUID, UINT,
                               RECT*, const WCHAR*, UINT, ...);
using InsertVec = int (Page::*)(UINT, UINT, int, PFN_QMRCTRLCALLBACK, void*, HWND, IQMRCtrlBase**, GUID, UINT,
                                RECT*, const WCHAR*, std::vector<int>);
using InsertVa = int (Page::*)(UINT, UINT, int, PFN_QMRCTRLCALLBACK, void*, HWND, IQMRCtrlBase**, GUID, UINT,
                               RECT*, const WCHAR*, UINT, ...);
using Title2 = void (Page::*)(const WCHAR*, int);
using Title1 = void (Page::*)(const WCHAR*);

// Reaches the protected slots through a derived class.
struct ProtectedSlots : CQMRPage {
    // C++ lets a derived class form a pointer to a protected base member only when it is named
    // through the derived class, hence ProtectedSlots:: and not CQMRPage::. The struct overrides
    // nothing, so the entries it finds are those of the base class. The functions are static, so
    // no page has to be created.
    static long SlotCreateCtrls() { return VtableIndex(&ProtectedSlots::CreateCtrls); }
    static long SlotCreateXMLCtrls() { return VtableIndex(&ProtectedSlots::CreateXMLCtrls); }
    static long SlotDeleteAllCtrl() { return VtableIndex(&ProtectedSlots::DeleteAllCtrl); }
    static long SlotDeleteSubPageCtrls() { return VtableIndex(&ProtectedSlots::DeleteSubPageCtrls); }
    static long SlotGetCtrl() { return VtableIndex(&ProtectedSlots::GetCtrl); }
    static long SlotReleaseAll() { return VtableIndex(&ProtectedSlots::ReleaseAll); }
    static long SlotGetCtrlXmlData() { return VtableIndex(&ProtectedSlots::GetCtrlXmlData); }
};
} // namespace

// Declaring a new virtual ahead of an existing one, or swapping two, moves the entries behind it
// and fails those rows. Slot 14 has no row because C++ does not allow taking a destructor's
// address.
TEST(SlotOrder, page_operations_sit_in_the_documented_slots) {
    // Each pair holds the raw vtable entry and the expected slot. CreateCtrl, InsertCtrl and
    // SetTitleText are overloaded, so a cast to the exact signature picks which overload is
    // measured. Those aliases must change together with the declarations.
    const std::pair<long, long> slots[] = {
        {VtableIndex(&Page::AddInterfacePointer), 0},
        {VtableIndex(&Page::ClearInterfacePointer), 1},
        {VtableIndex(&Page::InitPage), 2},
        {VtableIndex(&Page::ClosePage), 3},
        {VtableIndex(&Page::ShowPage), 4},
        {VtableIndex(&Page::InitLanguage), 5},
        {VtableIndex(&Page::GetPageID), 6},
        {VtableIndex(&Page::DefWindowProcW), 7},
        {VtableIndex(&Page::WindowProc), 8},
        {VtableIndex(&Page::OnLButtonDown), 9},
        {VtableIndex(&Page::OnLButtonUp), 10},
        {VtableIndex(&Page::OnMouseMove), 11},
        {VtableIndex(&Page::SetCallBackFunAndHWnd), 12},
        {VtableIndex(&Page::SwitchSubPage), 13},
        {VtableIndex(static_cast<CreateVec>(&Page::CreateCtrl)), 15},
        {VtableIndex(static_cast<CreateVa>(&Page::CreateCtrl)), 16},
        {VtableIndex(static_cast<InsertVec>(&Page::InsertCtrl)), 17},
        {VtableIndex(static_cast<InsertVa>(&Page::InsertCtrl)), 18},
        {VtableIndex(&Page::DeleteCtrl), 19},
        {VtableIndex(&Page::ShowPagaIdCtrl), 20},
        {VtableIndex(&Page::SetHeadPageDisplayMode), 21},
        {VtableIndex(&Page::HeadPageAutoMove), 22},
        {VtableIndex(&Page::InsertIcon), 23},
        {VtableIndex(&Page::RemoveIcon), 24},
        {VtableIndex(static_cast<Title2>(&Page::SetTitleText)), 25},
        {VtableIndex(static_cast<Title1>(&Page::SetTitleText)), 26},
        {VtableIndex(&Page::CreateCtrlFromXml), 27},
        {ProtectedSlots::SlotCreateCtrls(), 28},
        {ProtectedSlots::SlotCreateXMLCtrls(), 29},
        {ProtectedSlots::SlotDeleteAllCtrl(), 30},
        {ProtectedSlots::SlotDeleteSubPageCtrls(), 31},
        {ProtectedSlots::SlotGetCtrl(), 32},
        {ProtectedSlots::SlotReleaseAll(), 33},
        {ProtectedSlots::SlotGetCtrlXmlData(), 34},
    };
    // The message prints the raw entry, not the slot: a failure at "vtable entry 16" concerns slot
    // 15. EXPECT lets the loop go on, so one run lists every row that moved.
    for (const auto& [entry, slot] : slots)
        EXPECT_EQ(PageSlot(entry), slot) << "vtable entry " << entry;
}

// These entries are compared directly, without PageSlot, so here the slot number is the vtable
// entry itself.
TEST(SlotOrder, control_operations_sit_in_the_documented_slots) {
    using C = IQMRCtrlBase;
    // Slots without a row, such as 3, 6, 7 and 12, are not checked by name. A change in their
    // number still shows, because it shifts the rows after them.
    const std::pair<long, long> slots[] = {
        {VtableIndex(&C::QueryInterface), 0},  {VtableIndex(&C::AddRef), 1},
        {VtableIndex(&C::Release), 2},         {VtableIndex(&C::EnableCtrl), 4},
        {VtableIndex(&C::ShowCtrl), 5},        {VtableIndex(&C::IsCtrlVisible), 8},
        {VtableIndex(&C::GetCtrlRect), 9},     {VtableIndex(&C::GetCtrlLayoutRect), 10},
        {VtableIndex(&C::GetCtrlID), 11},      {VtableIndex(&C::SetText), 13},
        {VtableIndex(&C::MoveCtrl), 14},       {VtableIndex(&C::MoveCtrlTo), 15},
        {VtableIndex(&C::SetCtrlImage), 16},   {VtableIndex(&C::SetCtrlColors), 20},
        {VtableIndex(&C::SetCtrlIntList), 21}, {VtableIndex(&C::SetCtrlFont), 24},
        {VtableIndex(&C::SetTextRect), 26},    {VtableIndex(&C::MoveTextRect), 27},
        {VtableIndex(&C::SetTextFormat), 28},  {VtableIndex(&C::SendCtrlCmd), 31},
    };
    // No label is added, so a failure is traced to its row by the expected slot, which is unique
    // within this table.
    for (const auto& [entry, slot] : slots)
        EXPECT_EQ(entry, slot);
}

// One table covers several interfaces, and each has its own numbering from 0. Only the listed
// operations are pinned, but a high slot such as 64 for DrawImage also fixes how many entries come
// before it.
TEST(SlotOrder, host_interface_operations_sit_in_the_documented_slots) {
    // The same slot number may occur more than once: slot 3 is expected in IQMRSkinIndex,
    // IQMRLanguageList and IQMRXmlReader.
    const std::pair<long, long> slots[] = {
        {VtableIndex(&IQMRImageLoader::AddCtrl), 7},
        {VtableIndex(&IQMRImageLoader::RemoveCtrl), 9},
        {VtableIndex(&IQMRImageLoader::LoadQSkinImage), 25},
        {VtableIndex(&IQMRImageLoader::CreateBitmap), 26},
        {VtableIndex(&IQMRImageLoader::GetQSkinInfo), 29},
        {VtableIndex(&IQMRSkinIndex::GetQSkinImageIndex), 3},
        {VtableIndex(&IQMRImage::Release), 2},
        {VtableIndex(&IQMRImage::GetImageSize), 11},
        {VtableIndex(&IQMRImage::DrawImage), 64},
        {VtableIndex(&IQMRProcessor::GetNaviPath), 14},
        {VtableIndex(&IQMRProcessor::SetNaviPath), 15},
        {VtableIndex(&IQMRProcessor::GetCurLanguage), 19},
        {VtableIndex(&IQMRProcessor::ChangeLanguage), 20},
        {VtableIndex(&IQMRProcessor::QueryState), 39},
        {VtableIndex(&IQMRProcessor::ResetGps), 45},
        {VtableIndex(&IQMRProcessor::BindGpsMonitorWnd), 47},
        {VtableIndex(&IQMRProcessor::RefreshGpsMonitor), 48},
        {VtableIndex(&IQMRProcessor::RetrieveTimeDateOptionParam), 50},
        {VtableIndex(&IQMRProcessor::GetZoneLocalTime), 51},
        {VtableIndex(&IQMRProcessor::ChangeTimeZone), 52},
        {VtableIndex(&IQMRProcessor::GetSystemVersions), 53},
        {VtableIndex(&IQMRLanguageList::GetLanguageList), 3},
        {VtableIndex(&IQMRProcessorCmd::SendProcessorCmd), 4},
        {VtableIndex(&IQMRXmlReader::ReadCtrlXml), 3},
    };
    // Because slot numbers repeat across interfaces, the message gives the row, counted from 0.
    // Row 8, for example, is IQMRImage::DrawImage.
    for (size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i].first, slots[i].second) << "row " << i;
}
