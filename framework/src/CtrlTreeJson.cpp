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
    j.Key("id");
    j.Num(s.id == 0xFFFFFFFF ? -1 : static_cast<long long>(s.id));
    j.Key("type");
    j.Text(std::string_view(qmr::frame::CtrlTypeName(s.type)));
    j.Key("subPage");
    j.Num(s.subPageId);
    j.Key("rect");
    j.Rect(s.rect);
    j.Key("layoutRect");
    j.Rect(s.layoutRect);
    j.Key("textRect");
    j.Rect(s.textRect);
    j.Key("visible");
    j.Bool(s.visible);
    j.Key("enabled");
    j.Bool(s.enabled);
    j.Key("pressed");
    j.Bool(s.pressed);
    j.Key("attached");
    j.Bool(s.attached);
    j.Key("pageShown");
    j.Bool(s.pageShown);
    j.Key("text");
    j.Text(s.text);
    bool viaCommon = false;
    UINT key = page->GetPageCtrlKeyID(s.id, viaCommon);
    j.Key("key");
    j.Num(key);
    j.Key("keyViaCommon");
    j.Bool(viaCommon);
    if (s.hasFont) {
        j.Key("font");
        j.Open('{');
        j.Key("face");
        j.Text(s.font.lfFaceName);
        j.Key("height");
        j.Num(s.font.lfHeight);
        j.Key("weight");
        j.Num(s.font.lfWeight);
        j.Key("charset");
        j.Num(s.font.lfCharSet);
        j.Key("quality");
        j.Num(s.font.lfQuality);
        j.Close('}');
    }
    j.Key("format");
    j.Num(s.textFormat);
    j.Key("colors");
    j.Ints(s.colors);
    j.Key("skin");
    j.Text(s.skinPath);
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
    j.Key("pageId");
    j.Num(m_nPageId);
    j.Key("subPage");
    j.Num(m_nSubPageId);
    j.Key("shown");
    j.Bool(m_pImpl->shown);
    j.Key("title");
    j.Text(m_pImpl->title);
    j.Key("skin");
    j.Text(m_szSkinPath);
    j.Key("layout");
    j.Text(m_pImpl->xmlPath);
    j.Key("language");
    j.Text(m_pImpl->langPath);
    j.Key("controls");
    j.Open('[');
    for (CQMRCtrl* c : m_pImpl->ctrls)
        Ctrl(j, c, const_cast<CQMRPage*>(this));
    j.Close(']');
    j.Close('}');
    return j.Out();
}
