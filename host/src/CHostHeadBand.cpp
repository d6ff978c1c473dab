// CHostHeadBand: a label of a layer page of its own that follows the framework's head title.
#include "CHostHeadBand.h"

#include "CHostImageLoader.h"

#include <qmr/frame/LivePages.h>

#include <QMRCtrlCmd.h>
#include <QMRCtrlTypes.h>
#include <QMRHostInterfaces.h>

#include <cwchar>

namespace qmr::host {

namespace {
constexpr UINT kLabelId = 1;
// Above the sub-page, right of the main menu, whose column starts below it.
constexpr RECT kBand = {200, 0, 800, 52};
constexpr UINT kCentredLine = 37; // centred, vertically centred, one line
constexpr COLORREF kTitleColour = 0xE6E2DC;
} // namespace

CHostHeadBand::CHostHeadBand() : m_loader(new CHostImageLoader()) {
    m_layer.AddInterfacePointer(static_cast<IQMRImageLoader*>(m_loader), 0);
    RECT band = kBand;
    m_layer.CreateCtrl(0, 0, nullptr, nullptr, nullptr, &m_label, CTRLTYPE_LABEL, kLabelId, &band, nullptr,
                       0u);
    if (m_label != nullptr) {
        LOGFONTW font = {};
        font.lfHeight = 28;
        font.lfWeight = 700;
        wcscpy(font.lfFaceName, L"Tahoma");
        m_label->SetCtrlFont(1, &font);
        m_label->SetTextFormat(kCentredLine);
        m_label->SetCtrlColors(1, kTitleColour);
    }
    m_layer.ShowPage(1);
}

CHostHeadBand::~CHostHeadBand() {
    m_layer.ClearInterfacePointer(0);
    m_loader->ReleaseControls();
    m_loader->Release();
}

void CHostHeadBand::Update() {
    if (m_label == nullptr)
        return;
    const std::wstring title = qmr::frame::HeadTitle();
    if (title != Title())
        m_label->SetText(title.c_str());
}

const std::vector<IQMRCtrlBase*>& CHostHeadBand::DisplayList() const {
    return m_loader->DisplayList();
}

std::wstring CHostHeadBand::Title() const {
    const stCtrlState* state = m_label != nullptr ? m_label->GetCtrlState() : nullptr;
    return state != nullptr ? state->text : std::wstring();
}

} // namespace qmr::host
