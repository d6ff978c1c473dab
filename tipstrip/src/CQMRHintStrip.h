// CQMRHintStrip: the tip strip page; three tip slots, the status icon bar and the tips' parsers.
#pragma once

#include <QMRPage.h>
#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRMediaParsers.h>

#include "CQMRString.h"
#include "HintStripMsg.h"
#include "ParserConnection.h"

#include <map>
#include <set>
#include <vector>

// Rect groups of the tip kinds (rows of m_rcTipGroup).
#define TIP_RECT_GROUPS 16

class CQMRHintStrip : public CQMRPage {
public:
    CQMRHintStrip();

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;
    int InitPage() override;
    void InitLanguage() override;
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;
    LRESULT OnMouseMove(UINT flags, POINT pt) override;
    ~CQMRHintStrip() override;

    // Bluetooth reports: the call tip, the call-centre line and the voice assistant state. The value is
    // pointer-sized: codes 3, 4 and 7 carry a text.
    virtual LRESULT OnBluetoothInfo(UINT code, LPARAM value);

    void SetLeftTopPoint(POINT origin, int slot);

protected:
    void CreateCtrls() override;

    void OnTipCommand(WPARAM wParam, const stTipCommand* command);
    // Builds the tip the command asks of slot m_nCurSlot (command not null).
    void OnTipInfo(const stTipCommand* command);
    void SetTipRect();
    // The rect group of a tip kind, -1 when it has none.
    static int RectGroupOfKind(int kind);
    // Builds the tip of kind into slot m_nCurSlot and makes its first requests.
    void BuildTip(int kind);
    struct TipKind;
    static const TipKind kTipKinds[];
    static const TipKind* FindTipKind(int kind);
    // Builders of the tip kinds (kTipKinds): each makes its controls and asks for their values.
    void BuildVolumeTip(int kind);
    void BuildAudioValueTip(int kind);
    void BuildAudioLevelTip(int kind);
    void BuildSourceTip(int kind);
    void BuildCallTip(int kind);
    void BuildMediaTip(int kind);
    void BuildKeyboardTip(int kind);
    void BuildOilTip(int kind);
    void BuildWarningTip(int kind);
    void BuildAirTip(int kind);
    void BuildConnectBtTip(int kind);
    void BuildStartNaviTip(int kind);
    void BuildOrmaTip(int kind);
    void BuildNoNaviTip(int kind);
    void BuildSiriTip(int kind);
    void BuildUuidTip(int kind);
    void HideSlot(int slot, int kind);
    void DeleteSlotCtrls(int slot);

    // Builder protocol: made (create 1) or found and moved (create 0), at m_ptLeftTop plus the offset.
    IQMRCtrlBase* PlaceCtrl(int create, const GUID& type, UINT id, int x, int y, int width, int height,
                            std::vector<int> images);
    // Registers the control with the host once and makes slot m_nCurSlot its only owner.
    void RecordCtrl(IQMRCtrlBase* ctrl);
    void RegisterCtrl(IQMRCtrlBase* ctrl); // ctrl not null
    // Takes the control out of the host; detach also ends its reports and touches for good.
    void WithdrawCtrl(IQMRCtrlBase* ctrl, bool detach);
    void Refresh(bool post);
    static LOGFONTW TipFont(int height, int weight);
    // A tip key's skin pair (pressed, normal) in the order a button takes its faces: normal, pressed.
    static std::vector<int> KeyFaces(int pressed, int normal) { return {normal, pressed}; }

    // Status icon bar.
    void AddIncoCtrls(int unused);
    void CollectLayoutIcons();
    void OnIconBarSwitch(LPARAM lParam);
    void OnStatusInfo(const BYTE* status);

    // Volume and sound tips.
    // mode 0-2: the volumes of kinds 1, 16 and 15; 3-6: the audio values of kinds 4-7.
    void AddVolCtrls(int create, int mode);
    void AddPACtrls(int create, int unused);
    LRESULT OnAudioInfo(UINT item, LPARAM value);
    // True when the value tip's controls were last built as kind.
    bool ValueTipShows(int kind) const;

    // Media source tip.
    void AddMediaInfoCtrls(int create);
    void OnSourceInfo(LPARAM source);
    void GetMediaInfoOfSource(int source);
    // Hands a media parser's report to its handler while its source is current; false when dropped.
    bool OnMediaReport(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnRadioInfo(UINT wParam, LPARAM lParam);
    void OnDVDInfo(UINT wParam, LPARAM lParam);
    void OnCDCInfo(UINT wParam, LPARAM lParam);
    void OnDVDVirtInfo(UINT wParam, LPARAM lParam);
    void OnIpodInfo(UINT wParam, LPARAM lParam);
    void OnSatRadioInfo(UINT wParam, LPARAM lParam);
    void OnTVInfo(UINT wParam, LPARAM lParam);
    void UpdataShowInfo();
    void GetLableInfo(int source);

    // Bluetooth call tip.
    void AddBluetoothCtrls(int create);

    // Call-centre service tips: connect bluetooth (30), start navigation (31), centre text (32), no
    // navigation (38).
    void AddConnectBt();
    void AddStartNavi();
    void AddOrmaTipInfo();
    void AddNoNavi();
    struct ServiceCtrl;
    // Made controls get their whole set-up; found ones are moved, and set again when refresh is set.
    void BuildServiceTip(const std::vector<ServiceCtrl>& ctrls, bool refresh);
    // Voice assistant tip (35) and device UUID tip (variant 0 kind 36, 1 kind 37).
    void AddSiriInfo();
    void AddUUIDInfo(int variant);
    // Builder step for tips with their own skin file beside the program: found and moved, or made.
    IQMRCtrlBase* PlaceSkinCtrl(const GUID& type, UINT id, int x, int y, int width, int height,
                                const WCHAR* skinName, std::vector<int> images, bool& made);

    // On-screen keyboard tip: mode 0 with the text box (kind 12), mode 1 without (kind 19).
    void AddKeyBDCtrls(int create, int mode);
    // Hides a keyboard control the current mode leaves out and takes it out of every slot's list.
    void SetAsideKeyBDCtrl(IQMRCtrlBase* ctrl);

    // Vehicle information (25), warning (26) and air system (11) tips: placeholders without size or art.
    void AddOilHostCtrls();
    void AddWarningCtrls();
    void AddAirSysCtrls();
    // Finds or makes one placeholder control of an empty rectangle and records it in slot m_nCurSlot.
    void AddPlaceholderCtrl(const GUID& type, UINT id, UINT textFormat);

    void OnCommInfo(WPARAM code, LPARAM lParam);
    // The UUID tip's lines: text n of the UUID texts followed by the unit's text.
    void SetUuidText(UINT id, int textNumber, LPARAM report);
    bool AnySlotKind(int kind) const;

    RECT m_rcSlotRect[TIP_SLOT_COUNT];
    POINT m_ptLeftTop;
    int m_nCurSlot;
    ParserConnection<IQMRAudioParser> m_pAudioParser;
    ParserConnection<IQMRCommParser> m_pTipCommParser;
    ParserConnection<IQMRBluetoothParser> m_pBluetoothParser;
    IQMRImageLoader* m_pImageLoader;
    std::vector<IQMRCtrlBase*> m_vtSlotCtrls[TIP_SLOT_COUNT]; // filled by RecordCtrl: never a null entry
    std::vector<int> m_vtIconIds;
    RECT m_rcTipGroup[TIP_RECT_GROUPS][TIP_SLOT_COUNT];
    int m_nSlotKind[TIP_SLOT_COUNT];
    int m_nVolumeMax;
    int m_nItemMax;
    int m_nItem3Max;
    BOOL m_bPressInTip;
    BOOL m_bIconBarOn;
    ParserConnection<IQMRRadioParser> m_pRadioParser;
    ParserConnection<IQMRDvdParser> m_pDvdParser;
    ParserConnection<IQMRSatRadioParser> m_pSatRadioParser;
    ParserConnection<IQMRDvdVirtParser> m_pDvdVirtParser;
    ParserConnection<IQMRIpodParser> m_pIpodParser;
    ParserConnection<IQMRCdcParser> m_pCdcParser;
    int m_nCurSource;
    int m_nReqKind[TIP_SLOT_COUNT];
    int m_bReqShow[TIP_SLOT_COUNT];
    CQMRString m_strMediaState;
    CQMRString m_strMediaNumber;
    CQMRString m_strMediaUnit;
    CQMRString m_strSourceName;
    BYTE m_byStatus[16];
    std::vector<ParserLink*> m_vtParsers; // the connections made, in creation order
    BOOL m_bInitPage;

private:
    // Tip kind each control set was last built as, by the set's test id; reports are routed by it.
    std::map<UINT, int> m_setKind;
    // Controls this page knows to be registered with m_pImageLoader (each exactly once).
    std::set<IQMRCtrlBase*> m_registered;
    // Controls of hidden tips: kept for reuse, registered with no host.
    std::set<IQMRCtrlBase*> m_withdrawn;
    bool m_bParsersMade;
};
