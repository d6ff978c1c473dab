// CQMRPage::DumpCtrlTree: the page and every control's state as JSON (UTF-8).
#include <QMRPage.h>

#include "CQMRPageImpl.h"
#include "qmr/frame/CtrlJson.h"
#include "qmr/frame/LayoutReader.h"
#include "qmr/text.h"

namespace {
using qmr::frame::JsonWriter;

void Ctrl(JsonWriter& j, IQMRCtrlBase* ctrl, CQMRPage* page) {
    const stCtrlState& s = *ctrl->GetCtrlState();
    j.Open('{');
    qmr::frame::DescribeCtrlId(j, s);
    j.Num("subPage", s.subPageId);
    j.Key("rect");
    j.Rect(s.rect);
    j.Key("layoutRect");
    j.Rect(s.layoutRect);
    j.Key("textRect");
    j.Rect(s.textRect);
    qmr::frame::DescribeCtrlFlags(j, s);
    bool viaCommon = false;
    UINT key = page->GetPageCtrlKeyID(s.id, viaCommon);
    j.Num("key", key);
    j.Bool("keyViaCommon", viaCommon);
    if (s.hasFont) {
        j.Key("font");
        j.Open('{');
        j.Text("face", s.font.lfFaceName);
        j.Num("height", s.font.lfHeight);
        j.Num("weight", s.font.lfWeight);
        j.Num("charset", s.font.lfCharSet);
        j.Num("quality", s.font.lfQuality);
        j.Close('}');
    }
    j.Num("format", s.textFormat);
    j.Key("colors");
    j.Ints(s.colors);
    j.Text("skin", s.skinPath);
    j.Key("images");
    j.Ints(s.images);
    j.Key("ints");
    j.Ints(s.intList);
    j.Key("options");
    j.Open('{');
    for (const auto& [cmd, args] : s.options) {
        j.Key(std::to_string(cmd).c_str());
        j.Open('[');
        j.Num(static_cast<long long>(args.first));
        j.Num(static_cast<long long>(args.second));
        j.Close(']');
    }
    j.Close('}');

    qmr::frame::DescribeCtrlType(j, s, qmr::frame::CtrlDetail::Full);
    j.Close('}');
}
} // namespace

std::string CQMRPage::DumpCtrlTree() const {
    JsonWriter j;
    j.Open('{');
    j.Num("pageId", m_nPageId);
    j.Num("subPage", m_nSubPageId);
    j.Bool("shown", m_pImpl->shown);
    j.Text("title", m_pImpl->title);
    j.Text("skin", m_szSkinPath);
    j.Text("layout", m_pImpl->xmlPath);
    j.Text("language", m_pImpl->langPath);
    j.Key("controls");
    j.Open('[');
    for (CQMRCtrl* c : m_pImpl->ctrls)
        Ctrl(j, c, const_cast<CQMRPage*>(this));
    j.Close(']');
    j.Close('}');
    return j.Out();
}
