// CQMRHintStrip: the media source tip, the source parsers' requests and reports, the source lines.
#include "CQMRHintStrip.h"

#include "ReportText.h"

namespace {

// The same number as kMediaTipId in CQMRHintStripSlots.cpp, where BuildMediaTip tests for it to
// learn whether the media tip exists; the two must change together.
constexpr UINT kMediaBackground = 4908;
constexpr UINT kSourceLabel = 4909;
constexpr UINT kInfoLine = 4910;
// Shared by the tips of kinds 33 and 34: GetLableInfo writes it for 33 and UpdataShowInfo for 34,
// each after asking ValueTipShows, so that one does not overwrite the other's text.
constexpr UINT kTextLine = 4891;
constexpr const WCHAR* kSourceTexts = L"LauncherLang.lng";
constexpr const WCHAR* kDiscTexts = L"DVD.lng";
constexpr const WCHAR* kTvTexts = L"TV.lng";
// Marks a table entry that has no text, so text number 0 can't be used as a real entry in the
// state tables below.
constexpr int kNoText = 0;
// Source 24 names no source: it clears the page title instead.
constexpr int kTitleOnlySource = 24;

struct SourceText {
    int source;
    // This differs from line33 for sources 10, 11 and 14: source 10, for example, takes text 145
    // here and 144 in the text-line tip.
    int label;  // the source label (code 17)
    int line33; // the text-line tip of kind 33 (code 21)
};
constexpr SourceText kSourceTable[] = {
    {1, 112, 112},  {2, 111, 111},  {3, 127, 127},  {4, 126, 126},  {5, 128, 128},  {28, 128, 128},
    {6, 114, 114},  {7, 129, 129},  {8, 205, 205},  {9, 226, 226},  {10, 145, 144}, {11, 131, 130},
    {12, 249, 249}, {13, 248, 248}, {14, 134, 133}, {15, 219, 219}, {19, 240, 240}, {20, 241, 241},
    {23, 235, 235}, {26, 243, 243}, {27, 247, 247},
};

// Null means the source has no texts; both callers test for it before reading the entry.
const SourceText* FindSource(int source) {
    for (const SourceText& s : kSourceTable)
        if (s.source == source)
            return &s;
    return nullptr;
}

// Play-state texts per state; kNoText empty, -1 a single blank, -2 the state is left as it was.
constexpr int kBlank = -1;
// Used as the fallback of kVirtStates alone, where an unlisted state must not disturb the text
// that is already stored.
constexpr int kKeep = -2;
// Indexed by the reported state, so the order is fixed. States 2 and 9 share text 14; a state past
// 13 has no entry.
constexpr int kDiscStates[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 14, 29, 30, 31, 32};
constexpr int kCdcStates[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
// States 7 and 8 are listed as empty on purpose: they clear the stored state, while 9 and above
// fall outside the table and leave it alone.
constexpr int kVirtStates[] = {12, 13, 14, 15, 16, 17, 21, kNoText, kNoText};

// The table size comes from the array type, so a longer table needs no other change. The sign is
// tested before the cast, because a negative state would turn into a huge index. With kCdcStates,
// state 3 gives 15, while 10 or -1 gives the caller's fallback.
template <size_t N> int StateText(const int (&table)[N], int32_t state, int outside) {
    return state >= 0 && static_cast<size_t>(state) < N ? table[state] : outside;
}

// The record lParam points to, or null.
template <class T> const T* RecordAt(LPARAM lParam) {
    return reinterpret_cast<const T*>(lParam);
}

} // namespace

// Lays the label over x 0 to 107 and the info line over 107 to 461, both on a background 461 wide
// and 67 high. That is the size of rectangle group 2 (631 - 170 by 67), so a change of width here
// needs the same change in SetTipRect.
void CQMRHintStrip::AddMediaInfoCtrls(int) {
    const LOGFONTW font = TipFont(32, 500);
    // Each control is found and moved, or made: a set left incomplete is completed, never doubled.
    auto place = [this](const GUID& type, UINT id, int x, int w, std::vector<int> images, bool& made) {
        // The flag is set before the control is placed, and tells the caller whether font and text
        // still have to be set. A control that was merely moved keeps the text it shows.
        made = GetCtrl(static_cast<int>(id)) == nullptr;
        return PlaceCtrl(made ? 1 : 0, type, id, x, 0, w, 67, std::move(images));
    };
    bool made = false;
    // RecordCtrl ignores null, so a control that could not be made is skipped and the others are
    // still recorded for the slot.
    RecordCtrl(place(CTRLTYPE_PICTURE, kMediaBackground, 0, 461, {66}, made));

    IQMRCtrlBase* label = place(CTRLTYPE_LABEL, kSourceLabel, 0, 107, {}, made);
    if (label && made) {
        label->SetCtrlFont(1, &font);
        label->SetTextFormat(37);
        // The source may have been reported before the tip existed; its report is not repeated.
        label->SetText(m_strSourceName);
    }
    RecordCtrl(label);

    IQMRCtrlBase* line = place(CTRLTYPE_LABEL, kInfoLine, 107, 354, {}, made);
    if (line && made) {
        line->SetCtrlFont(1, &font);
        line->SetTextFormat(37);
    }
    RecordCtrl(line);
}

void CQMRHintStrip::OnSourceInfo(LPARAM lParam) {
    const int source = static_cast<int>(lParam);
    // A repeated report stops here and sends no requests. BuildMediaTip therefore calls
    // GetMediaInfoOfSource itself when it needs the values for an unchanged source.
    if (source == m_nCurSource)
        return;
    // Stored before the requests at the end go out, because OnMediaReport compares each answer
    // with this value and would drop those of the new source.
    m_nCurSource = source;
    IQMRCtrlBase* label = GetCtrl(static_cast<int>(kSourceLabel));
    if (const SourceText* entry = FindSource(source)) {
        // The name is stored even when the label doesn't exist yet; AddMediaInfoCtrls and the
        // source line of UpdataShowInfo read it later.
        m_strSourceName = GetLanguageFileText(kSourceTexts, entry->label);
        if (label)
            label->SetText(m_strSourceName);
    } else if (source == kTitleOnlySource) {
        // The stored source name and the label are left as they are in this case.
        SetTitleText(L"");
    } else {
        m_strSourceName.Empty();
        if (label)
            label->SetText(L"");
    }
    GetMediaInfoOfSource(source);
}

// Asks the source's parser for its present state. The answers come back as window messages through
// WindowProc and OnMediaReport to the handlers below, which fill the media strings and call
// UpdataShowInfo. A parser pointer may be null, in which case nothing is asked and the old strings
// stay.
void CQMRHintStrip::GetMediaInfoOfSource(int source) {
    switch (source) {
    case 1:
        if (m_pRadioParser)
            m_pRadioParser->RequestInfo(WPARAM_RADIO_STATION);
        break;
    case 2:
    case 3:
    case 4:
        if (m_pDvdParser) {
            m_pDvdParser->RequestInfo(WPARAM_DVD_PLAYSTATE, 0);
            m_pDvdParser->RequestInfo(WPARAM_DVD_NUMBER, 0);
        }
        break;
    case 5:
    case 28:
        if (m_pIpodParser) {
            m_pIpodParser->RequestInfo(WPARAM_IPOD_NUMBER);
            m_pIpodParser->RequestInfo(WPARAM_IPOD_PLAYSTATE);
        }
        break;
    case 6:
    case 23:
        // No parser is asked for these two sources, so the strings of the previous source are
        // cleared here. With all three empty, the kind 34 tip falls back to the source name alone.
        m_strMediaState.Empty();
        m_strMediaNumber.Empty();
        m_strMediaUnit.Empty();
        UpdataShowInfo();
        break;
    case 7:
        if (m_pCdcParser) {
            m_pCdcParser->SendCommand(WM_CDC_INFO, WPARAM_CDC_PLAYSTATE, 0);
            m_pCdcParser->SendCommand(WM_CDC_INFO, WPARAM_CDC_TRACK, 0);
        }
        break;
    case 8:
        if (m_pDvdVirtParser) {
            m_pDvdVirtParser->RequestInfo(WPARAM_DVDVIRT_PLAYSTATE);
            m_pDvdVirtParser->RequestInfo(WPARAM_DVDVIRT_NUMBER);
        }
        break;
    case 9:
        if (m_pSatRadioParser)
            m_pSatRadioParser->RequestInfo(SATRADIO_REQUEST_ALL);
        break;
    case 10:
    case 11:
        // No parser of their own: their line comes with WM_TV_INFO.
        break;
    default:
        if (IQMRCtrlBase* line = GetCtrl(static_cast<int>(kInfoLine)))
            line->SetText(L"");
        SetTitleText(L"");
        break;
    }
}

// Passes a report on only if it belongs to the current source, so a late answer from a source just
// left can't overwrite the new one's strings. With source 8 current, for instance, WM_DVD_INFO is
// refused and WM_DVDVIRT_INFO accepted. The result says whether a handler was called.
bool CQMRHintStrip::OnMediaReport(UINT msg, WPARAM wParam, LPARAM lParam) {
    const UINT code = static_cast<UINT>(wParam);
    const int s = m_nCurSource;
    switch (msg) {
    case WM_RADIO_INFO:
        if (s != 1)
            return false;
        OnRadioInfo(code, lParam);
        return true;
    case WM_SATRADIO_INFO:
        if (s != 9)
            return false;
        OnSatRadioInfo(code, lParam);
        return true;
    case WM_DVD_INFO:
        if (s < 2 || s > 4)
            return false;
        OnDVDInfo(code, lParam);
        return true;
    case WM_TV_INFO:
        if (s != 10 && s != 11)
            return false;
        OnTVInfo(code, lParam);
        return true;
    case WM_IPOD_INFO:
        if (s != 5 && s != 28)
            return false;
        OnIpodInfo(code, lParam);
        return true;
    case WM_DVDVIRT_INFO:
        if (s != 8)
            return false;
        OnDVDVirtInfo(code, lParam);
        return true;
    case WM_CDC_INFO:
        if (s != 7)
            return false;
        OnCDCInfo(code, lParam);
        return true;
    default:
        return false;
    }
}

// Band 0, preset 3, frequency 101.7 and no channel give the state "FM3", the number "101.70" and
// the unit "MHz"; with channel 12 the number becomes "CH12 101.70".
void CQMRHintStrip::OnRadioInfo(UINT wParam, LPARAM lParam) {
    const stRadioStation* station = RecordAt<stRadioStation>(lParam);
    if (wParam != WPARAM_RADIO_STATION || station == nullptr)
        return;
    static const WCHAR* const kBands[] = {L"FM%d", L"AM%d", L"FML%d"};
    static const WCHAR* const kUnits[] = {L"MHz", L"KHz", L"MHz"};
    const int band = station->chBand;
    // The band indexes both arrays, so this test must stay in front of them. For another band the
    // earlier strings are kept and shown again.
    if (band >= 0 && band <= 2) {
        m_strMediaUnit = kUnits[band];
        m_strMediaState.Format(kBands[band], static_cast<int>(station->nPreset));
        const double frequency = static_cast<double>(station->fFrequency);
        if (station->nChannel != 0)
            m_strMediaNumber.Format(L"CH%d %0.2f", static_cast<int>(station->nChannel), frequency);
        else
            m_strMediaNumber.Format(L"%0.2f", frequency);
    }
    UpdataShowInfo();
}

// Also reached from OnDVDVirtInfo with a number record, so the number branch must not depend on
// the source being a disc player.
void CQMRHintStrip::OnDVDInfo(UINT wParam, LPARAM lParam) {
    if (lParam == 0)
        return;
    if (wParam == WPARAM_DVD_PLAYSTATE) {
        const stMediaPlayState* play = RecordAt<stMediaPlayState>(lParam);
        const int text = StateText(kDiscStates, play->nState, kNoText);
        // Speed is added in states 3 and 4 and only if it isn't zero: state 3 with speed 2 gives
        // text 15 followed by "X2", and with speed 0 the bare text.
        const bool withSpeed = (play->nState == 3 || play->nState == 4) && play->nSpeed != 0;
        const CQMRString name = text != kNoText ? GetLanguageFileText(kDiscTexts, text) : L"";
        if (withSpeed)
            m_strMediaState.Format(L"%sX%d", static_cast<LPCWSTR>(name), static_cast<int>(play->nSpeed));
        else
            m_strMediaState = name;
    } else if (wParam == WPARAM_DVD_NUMBER) {
        const stMediaNumber* number = RecordAt<stMediaNumber>(lParam);
        const CQMRString caption = GetLanguageFileText(kDiscTexts, 24);
        // The count decides the form. Number 3 of 12 gives the caption and "3/12"; number 3 with
        // count 0 gives the caption and "3"; number -1 with count 0 gives the caption alone.
        if (number->nCount >= 1)
            m_strMediaNumber.Format(L"%s %d/%d ", static_cast<LPCWSTR>(caption),
                                    static_cast<int>(number->nNumber), static_cast<int>(number->nCount));
        else if (number->nNumber < 0)
            m_strMediaNumber.Format(L"%s ", static_cast<LPCWSTR>(caption));
        else
            m_strMediaNumber.Format(L"%s %d ", static_cast<LPCWSTR>(caption),
                                    static_cast<int>(number->nNumber));
        // A disc number has no unit. Without this, a unit left by another source, such as "MHz",
        // would stand behind the track.
        m_strMediaUnit.Empty();
    } else {
        return;
    }
    UpdataShowInfo();
}

void CQMRHintStrip::OnCDCInfo(UINT wParam, LPARAM lParam) {
    if (lParam == 0)
        return;
    if (wParam == WPARAM_CDC_PLAYSTATE) {
        const stMediaPlayState* play = RecordAt<stMediaPlayState>(lParam);
        const int text = StateText(kCdcStates, play->nState, kBlank);
        // Tested before the text is fetched, since kBlank is a marker and not a text number.
        if (text == kBlank) {
            m_strMediaState = L" ";
        } else {
            const CQMRString name = GetLanguageFileText(kDiscTexts, text);
            if ((play->nState == 3 || play->nState == 4) && play->nSpeed != 0)
                m_strMediaState.Format(L"%sX%d", static_cast<LPCWSTR>(name), static_cast<int>(play->nSpeed));
            else
                m_strMediaState = name;
        }
    } else if (wParam == WPARAM_CDC_TRACK || wParam == WPARAM_CDC_TRACK2) {
        const stCdcTrack* track = RecordAt<stCdcTrack>(lParam);
        CQMRString trackPart;
        // Count 0 shows the track alone, -1 leaves the track part out altogether, and another
        // count is shown behind a slash, as in "5/12".
        if (track->nCount == 0) {
            const CQMRString caption = GetLanguageFileText(kDiscTexts, 24);
            trackPart.Format(L" %s %d ", static_cast<LPCWSTR>(caption), static_cast<int>(track->nTrack));
        } else if (track->nCount != -1) {
            const CQMRString caption = GetLanguageFileText(kDiscTexts, 24);
            trackPart.Format(L" %s %d/%d", static_cast<LPCWSTR>(caption), static_cast<int>(track->nTrack),
                             static_cast<int>(track->nCount));
        }
        CQMRString discPart;
        // The disc is optional too, with -1 for none. Disc 2 and track 5 of 12 give the disc
        // caption with "2", then the track caption with "5/12".
        if (track->nDisc != -1) {
            const CQMRString caption = GetLanguageFileText(kDiscTexts, 25);
            discPart.Format(L"%s %d ", static_cast<LPCWSTR>(caption), static_cast<int>(track->nDisc));
            if (discPart.GetLength() > 127)
                discPart = discPart.Left(127);
        }
        m_strMediaNumber.Format(L"%s %s", static_cast<LPCWSTR>(discPart), static_cast<LPCWSTR>(trackPart));
    } else {
        return;
    }
    UpdataShowInfo();
}

void CQMRHintStrip::OnDVDVirtInfo(UINT wParam, LPARAM lParam) {
    if (lParam == 0)
        return;
    if (wParam == WPARAM_DVDVIRT_PLAYSTATE) {
        // Kept for the next number report, which shows it.
        const stMediaPlayState* play = RecordAt<stMediaPlayState>(lParam);
        // Three outcomes follow: no text clears the stored state, kKeep leaves it, and a text
        // number replaces it.
        const int text = StateText(kVirtStates, play->nState, kKeep);
        if (text == kNoText) {
            m_strMediaState.Empty();
        } else if (text != kKeep) {
            const CQMRString name = GetLanguageFileText(kDiscTexts, text);
            // Here -1 means no speed, unlike the disc and changer handlers, where 0 does; a speed
            // of 0 is therefore shown as "X0".
            if ((play->nState == 3 || play->nState == 4) && play->nSpeed != -1)
                m_strMediaState.Format(L"%sX%d", static_cast<LPCWSTR>(name), static_cast<int>(play->nSpeed));
            else
                m_strMediaState = name;
        }
        // Returns without a repaint. The number report runs through OnDVDInfo, whose closing
        // UpdataShowInfo brings the stored state to the screen.
        return;
    }
    if (wParam != WPARAM_DVDVIRT_NUMBER && wParam != WPARAM_DVDVIRT_NUMBER2)
        return;
    // The same number record as the disc player's.
    OnDVDInfo(WPARAM_DVD_NUMBER, lParam);
}

void CQMRHintStrip::OnIpodInfo(UINT wParam, LPARAM lParam) {
    if (lParam == 0)
        return;
    if (wParam == WPARAM_IPOD_PLAYSTATE) {
        // Maps the player's own state order to the disc texts: state 0 takes text 17, state 3
        // takes 12. A state above 6 has no entry and clears the text.
        static const int kIpodStates[] = {17, 13, 14, 12, 26, 15, 16};
        const int state = RecordAt<stIpodPlayState>(lParam)->byState;
        const int text = StateText(kIpodStates, state, kNoText);
        if (text == kNoText) {
            m_strMediaState.Empty();
        } else {
            const CQMRString name = GetLanguageFileText(kDiscTexts, text);
            // State 4 uses text 26, which gets the word "iPod" appended.
            if (state == 4)
                m_strMediaState.Format(L"%s iPod", static_cast<LPCWSTR>(name));
            else
                m_strMediaState = name;
        }
    } else if (wParam == WPARAM_IPOD_NUMBER) {
        const stMediaNumber* number = RecordAt<stMediaNumber>(lParam);
        const CQMRString caption = GetLanguageFileText(kDiscTexts, 24);
        // A count that isn't zero gives "3/12" behind the caption, a lone number "3", and zero for
        // both the caption alone. The unit is cleared below for the same reason as in OnDVDInfo.
        if (number->nCount != 0)
            m_strMediaNumber.Format(L"%s %d/%d", static_cast<LPCWSTR>(caption),
                                    static_cast<int>(number->nNumber), static_cast<int>(number->nCount));
        else if (number->nNumber != 0)
            m_strMediaNumber.Format(L"%s %d", static_cast<LPCWSTR>(caption),
                                    static_cast<int>(number->nNumber));
        else
            m_strMediaNumber.Format(L"%s ", static_cast<LPCWSTR>(caption));
        m_strMediaUnit.Empty();
    } else {
        return;
    }
    UpdataShowInfo();
}

void CQMRHintStrip::OnSatRadioInfo(UINT wParam, LPARAM lParam) {
    if (wParam == WPARAM_SATRADIO_STATE) {
        // In a state report lParam is the value itself, not a pointer, so zero is a valid state
        // here and takes text 28. State 1 takes text 79; 2 and 3 show nothing.
        if (lParam == 2 || lParam == 3) {
            m_strMediaState.Empty();
        } else {
            const CQMRString name = GetLanguageFileText(kSourceTexts, lParam == 1 ? 79 : 28);
            m_strMediaState.Format(L" %s", static_cast<LPCWSTR>(name));
        }
    } else if (wParam == WPARAM_SATRADIO_STATION && lParam != 0) {
        const stSatRadioStation* station = RecordAt<stSatRadioStation>(lParam);
        // The band is counted from 0 in the record and from 1 on the screen: 0 becomes "Band1".
        m_strMediaNumber.Format(L"Band%d", station->chBand + 1);
        // A station without a text shows its number alone.
        CQMRString text;
        ReadReportText(reinterpret_cast<LPARAM>(station->pszText), text);
        m_strMediaUnit.Format(L"%d  %s", static_cast<int>(station->nNumber), static_cast<LPCWSTR>(text));
    } else {
        return;
    }
    UpdataShowInfo();
}

void CQMRHintStrip::OnTVInfo(UINT wParam, LPARAM lParam) {
    if (wParam == 2) {
        // States 0, 2 and 3 have texts 13, 15 and 16; another value, such as 1, clears the state.
        const int text = lParam == 0 ? 13 : (lParam == 2 ? 15 : (lParam == 3 ? 16 : kNoText));
        if (text == kNoText) {
            m_strMediaState.Empty();
        } else {
            const CQMRString name = GetLanguageFileText(kTvTexts, text);
            m_strMediaState.Format(L"%s ", static_cast<LPCWSTR>(name));
        }
    } else if (wParam == 3) {
        // The number travels in lParam itself, and 0 stands for no number, shown as two dashes.
        if (lParam != 0)
            m_strMediaNumber.Format(L"%d", static_cast<int>(lParam));
        else
            m_strMediaNumber = L"--";
    } else if (wParam == 4) {
        ReadReportText(lParam, m_strMediaUnit);
    }
    UpdataShowInfo();
}

void CQMRHintStrip::UpdataShowInfo() {
    // These pointers look into the member strings, so the members must not be changed until the
    // last Format below is done.
    const LPCWSTR state = m_strMediaState;
    const LPCWSTR number = m_strMediaNumber;
    const LPCWSTR unit = m_strMediaUnit;
    if (IQMRCtrlBase* info = GetCtrl(static_cast<int>(kInfoLine))) {
        CQMRString line;
        line.Format(L"%s    %s  %s", state, number, unit);
        info->SetText(line);
    }
    // The text-line tip shows the source line only while its controls were last built as kind 34.
    if (!ValueTipShows(34))
        return;
    CQMRString line;
    const LPCWSTR name = m_strSourceName;
    // The number decides whether details follow the name: "Name:   FM3 101.70 MHz" with a unit,
    // the same without its last part if the unit is empty. If number and state are both empty, the
    // source name stands alone.
    if (!m_strMediaNumber.IsEmpty() && !m_strMediaUnit.IsEmpty())
        line.Format(L"%s:   %s %s %s", name, state, number, unit);
    else if (!m_strMediaNumber.IsEmpty())
        line.Format(L"%s:   %s %s", name, state, number);
    else if (m_strMediaState.IsEmpty())
        line = m_strSourceName;
    if (IQMRCtrlBase* label = GetCtrl(static_cast<int>(kTextLine)))
        label->SetText(line);
    Refresh(false);
}

// Serves the kind 33 tip from the number in the report. It neither reads nor changes m_nCurSource,
// so media reports are filtered as before.
void CQMRHintStrip::GetLableInfo(int source) {
    if (!ValueTipShows(33))
        return;
    CQMRString text;
    if (const SourceText* entry = FindSource(source))
        text = GetLanguageFileText(kSourceTexts, entry->line33);
    else if (source == kTitleOnlySource)
        SetTitleText(L"");
    // A source without an entry writes an empty text here, which removes the label of the previous
    // source.
    if (IQMRCtrlBase* label = GetCtrl(static_cast<int>(kTextLine)))
        label->SetText(text);
    Refresh(false);
}
