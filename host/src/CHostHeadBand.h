// CHostHeadBand: the head band's title, drawn over the wallpaper and under every page.
#pragma once

#include <windows.h>

#include <QMRPage.h>

#include <string>
#include <vector>

namespace qmr::host {

class CHostImageLoader;

class CHostHeadBand {
public:
    CHostHeadBand();
    ~CHostHeadBand();
    CHostHeadBand(const CHostHeadBand&) = delete;
    CHostHeadBand& operator=(const CHostHeadBand&) = delete;

    // Shows the framework's head title: the newest shown page's own, or nothing.
    void Update();
    // One label across the band above the sub-page.
    const std::vector<IQMRCtrlBase*>& DisplayList() const;
    std::wstring Title() const;

private:
    CHostImageLoader* m_loader = nullptr;
    CQMRPage m_layer; // the framework page that holds the label
    IQMRCtrlBase* m_label = nullptr;
};

} // namespace qmr::host
