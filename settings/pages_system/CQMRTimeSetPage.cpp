// CQMRTimeSetPage: date and time spin lists, the MCU's time options and the time-zone selector.
#include "CQMRTimeSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <dbgapi.h>

#include <QMRCtrlCmd.h>
#include <parsers/QMRCommParser.h>

#include "RectHelpers.h"
#include "WindowlessTimer.h"

#include <cwchar>

#include <new>

// TimerProc is static and gets no object pointer from Windows, so it finds the page here. The
// constructor sets it and the destructor clears it if it still names that page.
CQMRTimeSetPage* CQMRTimeSetPage::m_spThis = nullptr;
// While non-zero, NotfyMcuTimeChange and TimeShowChange return at once, so a closing page neither
// sends a time nor touches its lists.
int CQMRTimeSetPage::m_bTimeClose = 0;

namespace {

const WCHAR kSkinFile[] = L"SettingTime.QSkin";
const WCHAR kLayoutFile[] = L"SettingTime.xml";
const WCHAR kLangFile[] = L"SettingLang.lng";
const int kTitleText = 67;
const UINT kMenuButton = 1548; // the main menu's date and time button

// The order of the values matters: DefWindowProcW takes the whole run from IDC_DAY_BACK to
// IDC_ZONE_NEXT as step commands. The lists and the first three options lie inside that run and
// are turned away by the default case of StepDate.
enum : UINT {
    IDC_DAY_BACK = 1624,
    IDC_DAY_FORWARD = 1625,
    IDC_DAY_LIST = 1626,
    IDC_MONTH_BACK = 1627,
    IDC_MONTH_FORWARD = 1628,
    IDC_MONTH_LIST = 1629,
    IDC_YEAR_BACK = 1630,
    IDC_YEAR_FORWARD = 1631,
    IDC_YEAR_LIST = 1632,
    IDC_HOUR_BACK = 1633,
    IDC_HOUR_FORWARD = 1634,
    IDC_HOUR_LIST = 1635,
    IDC_MINUTE_BACK = 1636,
    IDC_MINUTE_FORWARD = 1637,
    IDC_MINUTE_LIST = 1638,
    IDC_OPTION1 = 1642,
    IDC_OPTION2 = 1643,
    IDC_OPTION3 = 1644,
    IDC_SETTING_TIMEBTNTIMEZONELEFT = 1645,
    IDC_ZONE_NEXT = 1646,
    IDC_ZONE_LIST = 1647,
    IDC_DATE_BAND = 1648,
    IDC_TIME_BAND = 1882,
    IDC_OPTION4 = 1898,
    IDC_ZONE_FRAME = 1906,
    IDC_ZONE_LABEL = 1907,
};

// SetTimer ignores this number when it is given no window and returns an id of its own.
// m_nZoneTimer holds that returned id, and it is the one to compare and stop.
const UINT kZoneTimerId = 500;
// The wait starts again with each press of a zone arrow, so paging through several zones applies
// just the one it stops on.
const UINT kZoneDelayMs = 1000;
const UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const UINT kLeftCentred = DT_VCENTER | DT_SINGLELINE;
// Base of the year list and of the year sent to the MCU: 2024 is list index 24 and is sent as 24.
// Changing it shifts both.
const int kFirstYear = 2000;
const int kLastYear = 2048;

// Setting kinds: gets, reports and sends are separate number spaces.
const UINT kGetHour24 = 9, kGetOption2 = 4, kGetOption3 = 3;
// The record of kinds 8, 9 and 11 is a pointer to an int32_t, while that of kinds 15 and 16 is the
// value itself; OnSettingInfo relies on this difference.
const UINT kReportOption2 = 8, kReportOption3 = 9, kReportHour24 = 11, kReportOption4 = 15,
           kReportFourOptions = 16;
const UINT kSendTime = 4, kSendZone = 6;

// Place of one option button, with its text to the right of the image. x is the left edge of the
// image; top and height are shared by the whole row.
struct OptionPlace {
    UINT id;
    int x;
    int textX, textWidth;
};

// CreateCtrls pairs this table with its options array by index, so both must keep the same order.
const OptionPlace kFourOptions[] = {{IDC_OPTION1, 210, 260, 80},
                                    {IDC_OPTION2, 330, 380, 110},
                                    {IDC_OPTION3, 480, 530, 100},
                                    {IDC_OPTION4, 630, 680, 120}};
const OptionPlace kThreeOptions[] = {
    {IDC_OPTION1, 210, 260, 110}, {IDC_OPTION2, 374, 424, 130}, {IDC_OPTION3, 594, 644, 130}};
const int kOptionTop = 139;
const int kOptionSize = 46;

// The zone offsets the unit knows, by index: the text a zone name begins with.
CQMRString ZoneOffsetText(int i) {
    // The index is what SendTimeZoneToMcu sends, so no entry may move. Indices 0 to 7 give -12 to
    // -05, 12 and 13 give -02 and -01, 15 to 18 give +01 to +04. Index 9 gives (17 - 9) / 2 = 4,
    // thus "(GMT-04:00)", and 11 gives "(GMT-03:00)".
    CQMRString text;
    if (i <= 7)
        text.Format(L"(GMT-%02d:00)", 12 - i);
    else if (i == 8 || i == 10)
        text.Format(L"(GMT-%d:30)", (16 - i) / 2);
    else if (i == 9 || i == 11)
        text.Format(L"(GMT-%02d:00)", (17 - i) / 2);
    else if (i == 12 || i == 13)
        text.Format(L"(GMT-%02d:00)", 14 - i);
    else if (i == 14)
        text = L"(GMT)";
    else if (i <= 18)
        text.Format(L"(GMT+%02d:00)", i - 14);
    else if (i >= 19 && i <= 24) {
        // Half and quarter hours break the regular steps here, so indices 19 to 24 are listed.
        // After them the formula resumes with a shift: 25 - 18 gives +07, and beyond +09:30 at
        // index 28, 29 - 19 gives +10.
        const WCHAR* literal[] = {L"(GMT+04:30)", L"(GMT+05:00)", L"(GMT+05:30)",
                                  L"(GMT+05:45)", L"(GMT+06:00)", L"(GMT+06:30)"};
        text = literal[i - 19];
    } else if (i <= 27)
        text.Format(L"(GMT+%02d:00)", i - 18);
    else if (i == 28)
        text = L"(GMT+09:30)";
    else
        text.Format(L"(GMT+%02d:00)", i - 19);
    return text;
}
// Indices run from 0 to 32; the last one gives 32 - 19 = 13, "(GMT+13:00)".
const int kZoneOffsets = 33;

} // namespace

CQMRTimeSetPage::CQMRTimeSetPage() {
    m_nPageId = 17;
    m_b24Hour = 1;
    m_spThis = this;
    m_nZoneTimer = 0;
    // The flag is static and an earlier page's destructor leaves it at 1; without this reset a
    // newly opened page would never send or show a time.
    m_bTimeClose = 0;
}

CQMRSettingBase* NewTimeSetPage() {
    // With nothrow, running out of memory for the object gives a null pointer instead of an
    // exception, so the caller has to test the result.
    return new (std::nothrow) CQMRTimeSetPage;
}

CQMRTimeSetPage::~CQMRTimeSetPage() {
    // A zone chosen just before leaving the page still takes effect.
    if (m_nZoneTimer != 0) {
        StopWindowlessTimer(m_nZoneTimer);
        // This must run before m_bTimeClose is set, or the new time would be neither shown nor
        // sent. The base part of the object is still alive here, so the inherited members can be
        // used.
        ApplyZone(false);
    }
    m_bTimeClose = 1;
    // The timer is gone; no procedure may reach this object any more.
    if (m_spThis == this)
        m_spThis = nullptr;
}

int CQMRTimeSetPage::InitPage() {
    SetSkinPath(kSkinFile);
    SetXMLPath(kLayoutFile);
    int result = CQMRSettingBase::InitPage();
    HighLightOneBtn(kMenuButton);
    // The answer arrives in WindowProc as WM_COMM_INFO with this same code and fills the date and
    // time lists.
    if (m_pCommParser != nullptr)
        m_pCommParser->RequestInfo(WPARAM_COMM_DATETIME);
    if (m_pSettingQuery != nullptr) {
        // These are report kinds, handled in OnSettingInfo; they are not the get kinds that
        // CreateCtrls uses for the values it reads directly.
        for (UINT kind : {kReportOption2, kReportOption3, kReportHour24, kReportFourOptions, kReportOption4})
            m_pSettingQuery->RequestInfo(kind, 0);
    }
    return result;
}

int CQMRTimeSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRTimeSetPage::ShowPage(int show) {
    return CQMRSettingBase::ShowPage(show);
}

void CQMRTimeSetPage::InitLanguage() {
    SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    SetCtrlText(kLangFile, IDC_OPTION1, 24);
    SetCtrlText(kLangFile, IDC_OPTION2, 25);
    SetCtrlText(kLangFile, IDC_OPTION3, 26);
    CQMRSettingBase::InitLanguage();
}

LRESULT CQMRTimeSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The comparison uses the whole wParam, so a command with a notification code in its high word
    // falls outside the range. Handled commands still go on to the base class.
    if (msg == WM_COMMAND && wParam >= IDC_DAY_BACK && wParam <= IDC_ZONE_NEXT) {
        UINT id = static_cast<UINT>(wParam);
        if (id == IDC_SETTING_TIMEBTNTIMEZONELEFT || id == IDC_ZONE_NEXT)
            StepZone(id == IDC_ZONE_NEXT);
        else
            StepDate(id);
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRTimeSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMM_INFO && wParam == WPARAM_COMM_DATETIME && lParam != 0) {
        // The record is a row of 32-bit numbers: year, month, day, hour, minute. Day and month
        // count from 1 but the lists from 0, so 5 March gives indices 4 and 2. Hour and minute
        // already match their indices.
        const int32_t* t = reinterpret_cast<const int32_t*>(lParam);
        // The list refuses an index it does not have, so a value out of range leaves its list as it is.
        Spin(IDC_DAY_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(t[2] - 1), 0);
        Spin(IDC_MONTH_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(t[1] - 1), 0);
        Spin(IDC_YEAR_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(t[0] - kFirstYear), 0);
        Spin(IDC_HOUR_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(t[3]), 0);
        Spin(IDC_MINUTE_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(t[4]), 0);
    } else if (msg == WM_SETTING_INFO) {
        // The result of the handler is dropped; this procedure answers 1 to every message.
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    }
    return 1;
}

void CQMRTimeSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    SetSkinPath(kSkinFile);
    const LOGFONTW font = PageFont(24, 400);

    MakeCtrl(IDC_DATE_BAND, CTRLTYPE_PICTURE, 207, 291, 309, 47, {1});
    MakeCtrl(IDC_TIME_BAND, CTRLTYPE_PICTURE, 578, 291, 191, 47, {2});

    // One column of the date and time row. first and last are the numbers in its list, which are
    // added in rising order, so an entry's index is its number minus first.
    struct Column {
        UINT back, forward, list;
        int left, width;
        int first, last;
        const WCHAR* format;
    };
    // The hour column has list 0 because its texts depend on m_b24Hour. This loop makes just its
    // arrows, and the list follows below.
    const Column columns[] = {
        // Four digits with room at the edges, within the date strip (from x 207).
        {IDC_YEAR_BACK, IDC_YEAR_FORWARD, IDC_YEAR_LIST, 211, 72, kFirstYear, kLastYear, L"%d"},
        {IDC_MONTH_BACK, IDC_MONTH_FORWARD, IDC_MONTH_LIST, 331, 64, 1, 12, L"%02d"},
        {IDC_DAY_BACK, IDC_DAY_FORWARD, IDC_DAY_LIST, 451, 64, 1, 31, L"%02d"},
        {IDC_HOUR_BACK, IDC_HOUR_FORWARD, 0, 583, 0, 0, 0, nullptr},
        {IDC_MINUTE_BACK, IDC_MINUTE_FORWARD, IDC_MINUTE_LIST, 703, 64, 0, 59, L"%02d"},
    };
    for (const Column& c : columns) {
        // The arrows are 64 wide whatever the column's width; the width field applies to the list
        // alone.
        MakeCtrl(c.back, CTRLTYPE_BUTTON, c.left, 222, 64, 64, {8, 7});
        MakeCtrl(c.forward, CTRLTYPE_BUTTON, c.left, 343, 64, 64, {11, 10});
        if (c.list == 0)
            continue;
        // Centred under its arrows.
        IQMRCtrlBase* list =
            MakeCtrl(c.list, CTRLTYPE_SPINLIST, c.left - (c.width - 64) / 2, 291, c.width, 47, {});
        if (list == nullptr)
            continue;
        list->SetCtrlFont(1, &font);
        list->SetTextFormat(kCentred);
        // The day list gets all 31 numbers whatever the month. StepDate keeps the choice within
        // the month instead of rebuilding the list.
        for (int n = c.first; n <= c.last; ++n) {
            CQMRString text;
            text.Format(c.format, n);
            list->SendCtrlCmd(SPINCMD_ADDSTRING, reinterpret_cast<WPARAM>(static_cast<LPCWSTR>(text)),
                              static_cast<LPARAM>(-1));
        }
    }
    // The left edge follows the centring used in the loop: 583 - (80 - 64) / 2 = 575. The extra
    // width leaves room for texts such as "PM 12".
    if (IQMRCtrlBase* hours = MakeCtrl(IDC_HOUR_LIST, CTRLTYPE_SPINLIST, 575, 291, 80, 47, {})) {
        hours->SetCtrlFont(1, &font);
        hours->SetTextFormat(kCentred);
        AddHourTexts();
    }

    struct Option {
        UINT id;
        UINT key;
        int text;
        UINT get; // 0: no stored value to read
    };
    const Option options[] = {{IDC_OPTION1, 15, 24, kGetHour24},
                              {IDC_OPTION2, 14, 25, kGetOption2},
                              {IDC_OPTION3, 13, 26, kGetOption3},
                              {IDC_OPTION4, 74, 74, 0}};
    for (size_t i = 0; i < sizeof options / sizeof options[0]; ++i) {
        const Option& o = options[i];
        // Buttons start in the four-option layout; LayoutOptions moves them when the unit reports
        // which layout applies.
        const OptionPlace& place = kFourOptions[i];
        IQMRCtrlBase* button =
            MakeCtrl(o.id, CTRLTYPE_BUTTON, place.x, kOptionTop, kOptionSize, kOptionSize, {6, 5});
        if (button == nullptr)
            continue;
        SetPageCtrlKeyID(o.id, o.key, false);
        button->SetCtrlFont(1, &font);
        button->MoveTextRect(place.textX, kOptionTop, place.textWidth, kOptionSize);
        button->SetTextFormat(kLeftCentred);
        button->SetText(GetLanguageFileText(kLangFile, o.text));
        if (o.get != 0 && m_pSettingQuery != nullptr) {
            int32_t value = 0;
            // A failed read leaves the button with its initial images and m_b24Hour as it was.
            if (m_pSettingQuery->GetSetting(o.get, &value, sizeof value)) {
                if (o.get == kGetHour24)
                    m_b24Hour = value;
                SetOptionImages(o.id, value);
            }
        }
    }

    MakeCtrl(IDC_SETTING_TIMEBTNTIMEZONELEFT, CTRLTYPE_BUTTON, 229, 51, 107, 66, {17, 16});
    MakeCtrl(IDC_ZONE_NEXT, CTRLTYPE_BUTTON, 628, 51, 107, 66, {14, 13});
    MakeCtrl(IDC_ZONE_FRAME, CTRLTYPE_PICTURE, 336, 51, 292, 62, {0});
    if (IQMRCtrlBase* label = MakeCtrl(IDC_ZONE_LABEL, CTRLTYPE_LABEL, 340, 51, 284, 62, {})) {
        label->SetTextFormat(kCentred);
        label->SendCtrlCmd(LABELCMD_SETSTYLE, 2, 0);
    }
    IQMRCtrlBase* zones = MakeCtrl(IDC_ZONE_LIST, CTRLTYPE_SPINLIST, 336, 51, 292, 62, {0});

    if (m_spProcessor == nullptr)
        return;
    // Zero means failure here, while ChangeTimeZone reports failure with a non-zero result. A
    // failure is logged and the list is still filled from whatever the array holds.
    if (m_spProcessor->RetrieveTimeDateOptionParam(m_arrZoneNames, m_strCurZone) == 0)
        NKDbgPrintfW(L"m_spProcessor->RetrieveTimeDateOptionParam fail \r\n");
    if (zones == nullptr)
        return;
    zones->SetCtrlFont(1, &font);
    zones->SetCtrlColors(1, static_cast<COLORREF>(0xE5E5E5));
    // The list stays hidden and serves to hold the zone names and the current index;
    // IDC_ZONE_LABEL shows the name in its place.
    zones->ShowCtrl(CTRL_HIDE);
    for (INT_PTR i = 0; i < m_arrZoneNames.GetSize(); ++i) {
        const CString& name = m_arrZoneNames.GetAt(i);
        if (name.IsEmpty())
            continue;
        zones->SendCtrlCmd(SPINCMD_ADDSTRING, reinterpret_cast<WPARAM>(name.GetString()),
                           static_cast<LPARAM>(-1));
        ++m_nZoneEntries;
        if (name.Compare(m_strCurZone.GetString()) == 0) {
            // The list index counts the names added, not the array positions. If the second name
            // is empty and skipped, the third one has i = 2 but list index 1.
            zones->SendCtrlCmd(SPINCMD_SETCUR, static_cast<WPARAM>(m_nZoneEntries - 1), 0);
            if (IQMRCtrlBase* label = GetCtrl(IDC_ZONE_LABEL))
                label->SetText(name.GetString());
        }
    }
}

LRESULT CQMRTimeSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    // Just the cases whose record is a pointer may read through this; for the others it holds a
    // plain number, not an address.
    const int32_t* value = reinterpret_cast<const int32_t*>(record);
    switch (kind) {
    case kReportOption2:
        if (value != nullptr)
            SetOptionImages(IDC_OPTION2, *value);
        break;
    case kReportOption3:
        if (value != nullptr)
            SetOptionImages(IDC_OPTION3, *value);
        break;
    case kReportHour24:
        if (value != nullptr) {
            // The flag has to change before RebuildHourList, which picks the 12-hour or 24-hour
            // texts by it.
            m_b24Hour = *value;
            SetOptionImages(IDC_OPTION1, m_b24Hour);
            RebuildHourList();
        }
        break;
    case kReportOption4:
        // The value sits in the record itself, so zero is a valid "off" and not a missing record.
        SetOptionImages(IDC_OPTION4, static_cast<int>(record));
        break;
    case kReportFourOptions:
        LayoutOptions(record != 0);
        break;
    default:
        break;
    }
    return CQMRSettingBase::OnSettingInfo(kind, record);
}

// Sends the whole date and time as the lists show it, so callers must set all the lists first.
// StepDate and ApplyZone call it last for this reason.
void CQMRTimeSetPage::NotfyMcuTimeChange() {
    if (m_bTimeClose != 0)
        return;
    if (m_pSettingParser == nullptr)
        return;
    stMcuTimeData data;
    // The MCU gets the year as an offset from 2000, so 2031 goes out as 31.
    data.nYear = CurNumber(IDC_YEAR_LIST) - kFirstYear;
    data.nMonth = CurNumber(IDC_MONTH_LIST);
    data.nDay = CurNumber(IDC_DAY_LIST);
    // The index is the hour from 0 to 23 in both formats. The text would not do: "PM 3" does not
    // begin with a digit and CurNumber would read it as 0, while its index is 15.
    data.nHour = CurIndex(IDC_HOUR_LIST);
    data.nMinute = CurNumber(IDC_MINUTE_LIST);
    m_pSettingParser->SendSetting(kSendTime, 0, reinterpret_cast<LPARAM>(&data));
}

// Sets the lists without sending anything; ApplyZone sends the time afterwards. SYSTEMTIME counts
// days and months from 1, hence the subtraction.
void CQMRTimeSetPage::TimeShowChange(const SYSTEMTIME& st) {
    if (m_bTimeClose != 0)
        return;
    Spin(IDC_DAY_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(st.wDay) - 1, 0);
    Spin(IDC_MONTH_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(st.wMonth) - 1, 0);
    Spin(IDC_YEAR_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(st.wYear) - kFirstYear, 0);
    Spin(IDC_HOUR_LIST, SPINCMD_SETCUR, st.wHour, 0);
    Spin(IDC_MINUTE_LIST, SPINCMD_SETCUR, st.wMinute, 0);
}

unsigned CQMRTimeSetPage::Monthdays(unsigned year, unsigned month) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Within the years offered, 2000 is a leap year through the 400 rule, 2024 through the
        // rule of 4, and 2023 gives 28.
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
        // A month that cannot be read arrives as 0. Answering 30 keeps last - 1 a valid index of
        // the day list for the callers.
        return 30;
    }
}

void CQMRTimeSetPage::SendTimeZoneToMcu(CQMRString zone) {
    // Keeps the text up to and including the bracket, so "(GMT+01:00) Name" becomes "(GMT+01:00)"
    // and several zones with one offset share an index. A name without a bracket gives an empty
    // prefix, which matches no entry, and nothing is sent.
    int close = zone.Find(L')');
    CQMRString prefix = close >= 0 ? zone.Left(close + 1) : CQMRString();
    NKDbgPrintfW(L"---SendTimeZoneToMcu----%s  ", static_cast<LPCWSTR>(prefix));
    // The 33 texts all differ, so at most one index is sent although the loop runs to its end.
    for (int i = 0; i < kZoneOffsets; ++i) {
        if (ZoneOffsetText(i).Compare(prefix) != 0)
            continue;
        if (m_pSettingParser != nullptr)
            m_pSettingParser->SendSetting(kSendZone, static_cast<WPARAM>(i), static_cast<LPARAM>(i));
        NKDbgPrintfW(L"---SendTimeZoneToMcu----%s  %d\r\n", static_cast<LPCWSTR>(prefix), i);
    }
}

void CALLBACK CQMRTimeSetPage::TimerProc(HWND, UINT, UINT_PTR timerId, DWORD) {
    CQMRTimeSetPage* page = m_spThis;
    // KillTimer does not remove a WM_TIMER already in the queue, so a late call may come from a
    // stopped timer. The id check turns it away, and the null check covers a page already
    // destroyed.
    if (page == nullptr || page->m_nZoneTimer == 0 || timerId != page->m_nZoneTimer)
        return;
    // Windows timers repeat until they are stopped, so without this the zone would be applied
    // again every second.
    StopWindowlessTimer(page->m_nZoneTimer);
    page->ApplyZone(true);
}

LRESULT CQMRTimeSetPage::Spin(UINT id, UINT command, WPARAM wParam, LPARAM lParam) {
    IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(id));
    // Callers treat any non-zero result as failure, so a missing control looks the same to them as
    // a refused command.
    if (ctrl == nullptr)
        return -1;
    return ctrl->SendCtrlCmd(command, wParam, lParam);
}

int CQMRTimeSetPage::CurIndex(UINT id) {
    int index = -1;
    // The control writes the index through the pointer passed in wParam; the result itself tells
    // just success or failure.
    if (Spin(id, SPINCMD_GETCUR, reinterpret_cast<WPARAM>(&index), 0) != 0)
        return -1;
    return index;
}

CQMRString CQMRTimeSetPage::CurText(UINT id) {
    int index = CurIndex(id);
    const WCHAR* text = nullptr;
    // The checks run in order: a list without a current entry is not asked for a text, and a null
    // text is not turned into a string. Each of these cases gives an empty string.
    if (index < 0 ||
        Spin(id, SPINCMD_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text)) != 0 ||
        text == nullptr)
        return CQMRString();
    return CQMRString(text);
}

int CQMRTimeSetPage::CurNumber(UINT id) {
    CQMRString text = CurText(id);
    // Base 10 is needed for padded texts: "08" must read as 8, not as a broken octal number. An
    // empty text reads as 0.
    return static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10));
}

void CQMRTimeSetPage::ReadShownTime(SYSTEMTIME& st) {
    st = SYSTEMTIME{};
    st.wYear = static_cast<WORD>(CurNumber(IDC_YEAR_LIST));
    st.wMonth = static_cast<WORD>(CurNumber(IDC_MONTH_LIST));
    st.wDay = static_cast<WORD>(CurNumber(IDC_DAY_LIST));
    // A missing hour becomes 0, because -1 cast to WORD would turn into 65535.
    st.wHour = static_cast<WORD>(CurIndex(IDC_HOUR_LIST) < 0 ? 0 : CurIndex(IDC_HOUR_LIST));
    st.wMinute = static_cast<WORD>(CurNumber(IDC_MINUTE_LIST));
}

void CQMRTimeSetPage::SetOptionImages(UINT id, int value) {
    if (IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(id))) {
        // Images 5 and 6 stand for on and off; any non-zero value counts as on.
        if (value != 0)
            ctrl->SetCtrlImage(m_szSkinPath, 2, 5, 5);
        else
            ctrl->SetCtrlImage(m_szSkinPath, 2, 6, 6);
    }
}

void CQMRTimeSetPage::AddHourTexts() {
    IQMRCtrlBase* hours = GetCtrl(IDC_HOUR_LIST);
    if (hours == nullptr)
        return;
    // One entry is added per hour in both formats, which keeps the index equal to the hour. In the
    // 12-hour form 0 is "AM 12", 12 is "PM 12" and 15 is "PM 3". The texts are added to what the
    // list holds, so a refill has to empty it first.
    for (int h = 0; h < 24; ++h) {
        CQMRString text;
        if (m_b24Hour != 0)
            text.Format(L"%02d", h);
        else if (h == 0)
            text = L"AM 12";
        else if (h < 12)
            text.Format(L"AM %d", h);
        else if (h == 12)
            text.Format(L"PM %d", h);
        else
            text.Format(L"PM %d", h - 12);
        hours->SendCtrlCmd(SPINCMD_ADDSTRING, reinterpret_cast<WPARAM>(static_cast<LPCWSTR>(text)),
                           static_cast<LPARAM>(-1));
    }
}

void CQMRTimeSetPage::RebuildHourList() {
    IQMRCtrlBase* hours = GetCtrl(IDC_HOUR_LIST);
    if (hours == nullptr)
        return;
    // Read before the list is emptied. The same index names the same hour in the new format, so 15
    // goes from "PM 3" to "15".
    int index = CurIndex(IDC_HOUR_LIST);
    hours->SendCtrlCmd(SPINCMD_DELETE, static_cast<WPARAM>(-1), 0);
    AddHourTexts();
    if (index >= 0)
        hours->SendCtrlCmd(SPINCMD_SETCUR, static_cast<WPARAM>(index), 0);
}

// Switches the row between four narrow and three wide places. With three, the fourth button is
// hidden and keeps its old place, since kThreeOptions has no entry for it.
void CQMRTimeSetPage::LayoutOptions(bool four) {
    const LOGFONTW font = PageFont(four ? 20 : 24, 400);
    if (IQMRCtrlBase* fourth = GetCtrl(IDC_OPTION4))
        fourth->ShowCtrl(four ? CTRL_SHOW : CTRL_HIDE);
    const OptionPlace* places = four ? kFourOptions : kThreeOptions;
    int count = four ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        IQMRCtrlBase* button = GetCtrl(static_cast<int>(places[i].id));
        if (button == nullptr)
            continue;
        button->SetCtrlFont(1, &font);
        button->MoveCtrlTo(places[i].x, kOptionTop, kOptionSize, kOptionSize);
        button->MoveTextRect(places[i].textX, kOptionTop, places[i].textWidth, kOptionSize);
        if (places[i].id == IDC_OPTION2)
            button->SetTextFormat(kLeftCentred);
    }
}

void CQMRTimeSetPage::StepDate(UINT buttonId) {
    // Stays 0 for the day buttons, which do their own step below because the end of the month
    // depends on year and month.
    UINT list = 0;
    WPARAM direction = 0;
    switch (buttonId) {
    case IDC_DAY_BACK:
    case IDC_DAY_FORWARD: {
        if (GetCtrl(IDC_DAY_LIST) == nullptr)
            break;
        int day = CurNumber(IDC_DAY_LIST);
        int last = static_cast<int>(Monthdays(static_cast<unsigned>(CurNumber(IDC_YEAR_LIST)),
                                              static_cast<unsigned>(CurNumber(IDC_MONTH_LIST))));
        // Back from day 1 wraps to the month's last day: in April, last is 30 and index 29 is set.
        // The list's own step would not do, since it also holds day 31.
        if (buttonId == IDC_DAY_BACK) {
            if (day < 2)
                Spin(IDC_DAY_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(last - 1), 0);
            else if (day > last) // a day the month does not have steps back into it
                Spin(IDC_DAY_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(last - 1), 0);
            else
                Spin(IDC_DAY_LIST, SPINCMD_STEP, 0, 0);
        } else {
            // Forward from the last day, or from a day beyond it, goes to index 0, day 1, without
            // changing the month.
            if (day < last)
                Spin(IDC_DAY_LIST, SPINCMD_STEP, 1, 0);
            else
                Spin(IDC_DAY_LIST, SPINCMD_SETCUR, 0, 0);
        }
        break;
    }
    case IDC_MONTH_BACK:
        list = IDC_MONTH_LIST;
        direction = 0;
        break;
    case IDC_MONTH_FORWARD:
        list = IDC_MONTH_LIST;
        direction = 1;
        break;
    case IDC_YEAR_BACK:
        list = IDC_YEAR_LIST;
        direction = 0;
        break;
    case IDC_YEAR_FORWARD:
        list = IDC_YEAR_LIST;
        direction = 1;
        break;
    case IDC_HOUR_BACK:
        list = IDC_HOUR_LIST;
        direction = 0;
        break;
    case IDC_HOUR_FORWARD:
        list = IDC_HOUR_LIST;
        direction = 1;
        break;
    case IDC_MINUTE_BACK:
        list = IDC_MINUTE_LIST;
        direction = 0;
        break;
    case IDC_MINUTE_FORWARD:
        list = IDC_MINUTE_LIST;
        direction = 1;
        break;
    default:
        return; // a control of the range that is no step button
    }
    if (list != 0)
        Spin(list, SPINCMD_STEP, direction, 0);
    // This check comes after the step, so it sees the new month or year. From 31 March one step
    // forward gives April, last is 30, and index 29 puts the day at 30.
    if (list == IDC_MONTH_LIST || list == IDC_YEAR_LIST) {
        // Never show or send a day the new month does not have (31 April, 29 February 2023).
        int last = static_cast<int>(Monthdays(static_cast<unsigned>(CurNumber(IDC_YEAR_LIST)),
                                              static_cast<unsigned>(CurNumber(IDC_MONTH_LIST))));
        if (CurNumber(IDC_DAY_LIST) > last)
            Spin(IDC_DAY_LIST, SPINCMD_SETCUR, static_cast<WPARAM>(last - 1), 0);
    }
    NotfyMcuTimeChange();
}

void CQMRTimeSetPage::StepZone(bool forward) {
    IQMRCtrlBase* zones = GetCtrl(IDC_ZONE_LIST);
    if (zones == nullptr)
        return;
    CQMRString first = CurText(IDC_ZONE_LIST);
    if (!forward)
        NKDbgPrintfW(L"----IDC_SETTING_TIMEBTNTIMEZONELEFT----nIndex=%d   strCur=%s\r\n",
                     CurIndex(IDC_ZONE_LIST), static_cast<LPCWSTR>(first));
    CQMRString now = first;
    // Neighbouring entries may carry the same name, so stepping goes on until the text differs
    // from the starting one. The count of entries bounds the loop, which otherwise would not end
    // if all names were equal.
    for (int steps = 0; steps < m_nZoneEntries; ++steps) {
        if (zones->SendCtrlCmd(SPINCMD_STEP, forward ? 1 : 0, 0) != 0)
            break;
        now = CurText(IDC_ZONE_LIST);
        if (now.CompareNoCase(first) != 0)
            break;
    }
    if (!forward)
        NKDbgPrintfW(L"----IDC_SETTING_TIMEBTNTIMEZONELEFT----nIndex=%d   strCompare=%s\r\n",
                     CurIndex(IDC_ZONE_LIST), static_cast<LPCWSTR>(now));
    if (IQMRCtrlBase* label = GetCtrl(IDC_ZONE_LABEL))
        label->SetText(now);
    // Stopping the old timer before setting a new one leaves a single pending change. A windowless
    // timer gets a new id with each SetTimer, so the old one would otherwise keep running.
    StopWindowlessTimer(m_nZoneTimer);
    m_nZoneTimer = SetTimer(nullptr, kZoneTimerId, kZoneDelayMs, &CQMRTimeSetPage::TimerProc);
}

void CQMRTimeSetPage::ApplyZone(bool withLog) {
    SYSTEMTIME shown;
    // Taken before anything changes, since ChangeTimeZone is given the time the user sees, in the
    // zone that was in force until now.
    ReadShownTime(shown);
    int index = CurIndex(IDC_ZONE_LIST);
    CQMRString zone = CurText(IDC_ZONE_LIST);
    if (m_spProcessor != nullptr && index >= 0) {
        SYSTEMTIME local = {};
        if (m_spProcessor->ChangeTimeZone(&local, index, shown) != 0) {
            NKDbgPrintfW(L"ChangeTimeZone Fail\n");
        } else {
            HRESULT got = m_spProcessor->GetZoneLocalTime(&local, index);
            if (withLog) {
                NKDbgPrintfW(L"----Time Set GetLocalTime %02d:%02d:%02d----\r\n", local.wHour, local.wMinute,
                             local.wSecond);
                NKDbgPrintfW(L"---Index of The TimeZone----%s  %d", static_cast<LPCWSTR>(zone), index);
            }
            // The zone goes out before the time, and the lists are updated between the two, so the
            // time sent at the end is that of the new zone.
            SendTimeZoneToMcu(zone);
            // Without the zone's local time the lists keep what they show.
            if (SUCCEEDED(got))
                TimeShowChange(local);
        }
    }
    // Runs on every path, also when the zone could not be changed; the MCU then gets the time
    // still shown.
    NotfyMcuTimeChange();
}

IQMRCtrlBase* CQMRTimeSetPage::MakeCtrl(UINT id, const GUID& type, int left, int top, int width, int height,
                                        std::vector<int> images) {
    RECT rect;
    SetRectFromSize(&rect, left, top, width, height);
    // Stays null if CreateCtrl hands back no control, which is why callers test the result before
    // using it.
    IQMRCtrlBase* ctrl = nullptr;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
               &rect, m_szSkinPath, std::move(images));
    return ctrl;
}
