// CQMRHintStrip: construction, parser objects and their registration, destruction.
#include "CQMRHintStrip.h"

#include <cstring>

namespace {

// The page's parser objects in creation order.
struct ParserEntry {
    ParserLink* connection;
    const WCHAR* serverFile;
    const CLSID* clsid;
    const IID* iid;
};

} // namespace

CQMRHintStrip::CQMRHintStrip()
    : m_ptLeftTop{0, 0}, m_nCurSlot(0), m_pImageLoader(nullptr), m_nVolumeMax(0), m_nItemMax(0),
      m_nItem3Max(0), m_bPressInTip(FALSE), m_bIconBarOn(FALSE), m_nCurSource(-1), m_bInitPage(TRUE),
      m_bParsersMade(false) {
    std::memset(m_rcSlotRect, 0, sizeof m_rcSlotRect);
    std::memset(m_rcTipGroup, 0, sizeof m_rcTipGroup);
    std::memset(m_byStatus, 0, sizeof m_byStatus);
    for (int i = 0; i < TIP_SLOT_COUNT; ++i) {
        m_nSlotKind[i] = 0;
        m_nReqKind[i] = 0;
        m_bReqShow[i] = 0;
    }
    m_nPageId = 255;
    m_nSubPageId = 1;
    SetSkinPath(L"HintStrip.QSkin");
    SetXMLPath(L"HintStrip.Xml");
}

CQMRHintStrip::~CQMRHintStrip() {
    // In creation order, not the members' reverse one.
    for (ParserLink* parser : m_vtParsers)
        parser->Close();
    m_vtParsers.clear();

    // Withdraw every control the page registered, so the host keeps no pointer to a control the
    // framework is about to free.
    std::set<IQMRCtrlBase*> registered = m_registered;
    for (IQMRCtrlBase* ctrl : registered)
        WithdrawCtrl(ctrl, true);
    // Hidden tips are in no host already; detached, the framework does not withdraw them again.
    for (IQMRCtrlBase* ctrl : m_withdrawn)
        ctrl->SendCtrlCmd(CTRLCMD_DETACH, 0, CTRLCMD_DETACH_MAGIC);
    m_withdrawn.clear();
    for (auto& list : m_vtSlotCtrls)
        list.clear();
    m_vtIconIds.clear();
}

// Handles a loader being given or taken away, around the base class call. A new loader is stored
// first, since the loop over hidden tips uses it. A null one is dropped only after the base has
// finished with the old loader.
LRESULT CQMRHintStrip::AddInterfacePointer(void* pInterface, int kind) {
    if (kind == QMR_IFKIND_IMAGELOADER && pInterface != nullptr)
        m_pImageLoader = static_cast<IQMRImageLoader*>(pInterface);
    // Must run before the hidden tips are removed, because this call is what attaches them to the
    // new loader.
    LRESULT result = CQMRPage::AddInterfacePointer(pInterface, kind);
    // The framework hands every attached control to a new loader; hidden tips stay off it.
    if (kind == QMR_IFKIND_IMAGELOADER && pInterface != nullptr)
        for (IQMRCtrlBase* ctrl : m_withdrawn)
            m_pImageLoader->RemoveCtrl(ctrl);
    // The framework has withdrawn the controls from a loader that is taken away (ClearInterfacePointer
    // comes here too); keep no pointer to it.
    if (kind == QMR_IFKIND_IMAGELOADER && pInterface == nullptr) {
        m_pImageLoader = nullptr;
        // Nothing is registered once the loader is gone; entries left here would be withdrawn a
        // second time by the destructor.
        m_registered.clear();
    }
    return result;
}

// Does nothing while the comm parser is null. That is the case when InitPage calls it, before the
// parsers are made, so InitPage sends the same request itself at its end.
void CQMRHintStrip::InitLanguage() {
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(WPARAM_COMM_TIPSTART);
}

// Only stores the values; no control is moved here.
void CQMRHintStrip::SetLeftTopPoint(POINT origin, int slot) {
    m_ptLeftTop = origin;
    m_nCurSlot = slot;
}

int CQMRHintStrip::InitPage() {
    // A second call would make and register a second set of parsers and controls.
    if (m_bParsersMade) {
        OutputDebugStringW(L"---HintStrip--- InitPage again: page is already set up\r\n");
        return 1;
    }
    m_bInitPage = TRUE;
    SetHeadPageDisplayMode(7);
    if (CreateXMLCtrls() == 0)
        CreateCtrls();
    else
        CollectLayoutIcons();
    InitLanguage();
    SetTipRect();

    const ParserEntry entries[] = {
        {&m_pTipCommParser, QMR_COMMPARSER_SERVER, &CLSID_QMRCommParser, &IID_IQMRCommParser},
        {&m_pAudioParser, QMR_AUDIOPARSER_SERVER, &CLSID_QMRAudioParser, &IID_IQMRAudioParser},
        {&m_pBluetoothParser, QMR_BLUETOOTHPARSER_SERVER, &CLSID_QMRBluetoothParser,
         &IID_IQMRBluetoothParser},
        {&m_pDvdParser, QMR_DVDPARSER_SERVER, &CLSID_QMRDvdParser, &IID_IQMRDvdParser},
        {&m_pDvdVirtParser, QMR_DVDVIRTPARSER_SERVER, &CLSID_QMRDvdVirtParser, &IID_IQMRDvdVirtParser},
        {&m_pRadioParser, QMR_RADIOPARSER_SERVER, &CLSID_QMRRadioParser, &IID_IQMRRadioParser},
        {&m_pSatRadioParser, QMR_SATRADIOPARSER_SERVER, &CLSID_QMRSatRadioParser, &IID_IQMRSatRadioParser},
        {&m_pIpodParser, QMR_IPODPARSER_SERVER, &CLSID_QMRIpodParser, &IID_IQMRIpodParser},
        {&m_pCdcParser, QMR_CDCPARSER_SERVER, &CLSID_QMRCdcParser, &IID_IQMRCdcParser},
    };
    // All made, then all registered, each in creation order.
    for (const ParserEntry& e : entries)
        if (e.connection->Create(e.serverFile, *e.clsid, *e.iid))
            m_vtParsers.push_back(e.connection);
    for (ParserLink* parser : m_vtParsers)
        parser->Register(this);
    m_bParsersMade = true;
    m_bInitPage = FALSE;

    if (m_pAudioParser)
        m_pAudioParser->RequestInfo(WPARAM_AUDIO_ATBU, 0);
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(WPARAM_COMM_TIPSTART);
    return 1;
}
