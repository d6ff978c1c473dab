// CQMRPage::DumpCtrlTree: the page and every control's state as JSON (UTF-8).
#include <QMRPage.h>

#include "CQMRPageImpl.h"
#include "qmr/frame/LayoutReader.h"
#include "qmr/text.h"

#include <cstdio>

namespace {
// Turns a page and its controls into one JSON string. DumpCtrlTree writes the page fields, then
// calls Ctrl once per control, and both append through a small writer that places commas by
// itself. The writer checks no nesting: the caller must pair each Open with a matching Close and
// follow each Key with exactly one value.
class Json {
public:
    std::string out;

    // Str writes just the quoted string; the comma comes from Key or Text, which call Comma first.
    void Str(const std::wstring& s) { Str(qmr::Utf8FromWide(s)); }
    void Str(const std::string& s) {
        out.push_back('"');
        // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and fall into the
        // control character branch; they are copied unchanged.
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out.push_back('\\');
                out.push_back(static_cast<char>(c));
            } else if (c < 0x20) {
                // Six characters and the terminator fit in eight: a line feed, 0x0A, becomes a
                // backslash followed by u000a.
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        out.push_back('"');
    }
    void Key(const char* k) {
        Comma();
        Str(std::string(k));
        out.push_back(':');
        m_first = true; // the value follows without a comma
    }
    void Num(long long v) {
        Comma();
        out += std::to_string(v);
    }
    void Bool(bool v) {
        Comma();
        out += v ? "true" : "false";
    }
    void Text(const std::wstring& s) {
        Comma();
        Str(s);
    }
    // The comma belongs to the bracket as a value of its parent; after it the first item inside
    // needs none.
    void Open(char c) {
        Comma();
        out.push_back(c);
        m_first = true;
    }
    // Clearing m_first even after an empty array makes the next sibling start with a comma.
    void Close(char c) {
        out.push_back(c);
        m_first = false;
    }
    void Rect(const RECT& r) {
        Open('[');
        Num(r.left);
        Num(r.top);
        Num(r.right);
        Num(r.bottom);
        Close(']');
    }
    template <class V> void Ints(const V& v) {
        Open('[');
        for (auto x : v)
            Num(static_cast<long long>(x));
        Close(']');
    }

private:
    // Writes the separator unless this is the first item after an opening bracket or the value
    // right after a key. Open, Key id, Num 5, Key type gives {"id":5,"type": with one comma,
    // before the second key.
    void Comma() {
        if (!m_first)
            out.push_back(',');
        m_first = false;
    }
    bool m_first = true;
};

// Writes the fields common to all controls, then a group chosen by type. GetCtrlState must not
// return null here, as its result is dereferenced at once.
void Ctrl(Json& j, IQMRCtrlBase* ctrl, CQMRPage* page) {
    const stCtrlState& s = *ctrl->GetCtrlState();
    j.Open('{');
    j.Key("id");
    // The id 0xFFFFFFFF, which a layout may also write as -1, is shown as -1 rather than
    // 4294967295.
    j.Num(s.id == 0xFFFFFFFF ? -1 : static_cast<long long>(s.id));
    j.Key("type");
    j.Text(qmr::WideFromUtf8(qmr::frame::CtrlTypeName(s.type)));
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
    // Starts as false so the value written below is defined even if the lookup leaves it alone.
    bool viaCommon = false;
    UINT key = page->GetPageCtrlKeyID(s.id, viaCommon);
    j.Key("key");
    j.Num(key);
    j.Key("keyViaCommon");
    j.Bool(viaCommon);
    // The font object is left out when the control has none, so a consumer must treat this key as
    // optional.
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
    // JSON names must be strings, so the command number is turned into text and its two arguments
    // become a pair, as in "12":[3,4].
    for (const auto& [cmd, args] : s.options) {
        j.Key(std::to_string(cmd).c_str());
        j.Open('[');
        j.Num(static_cast<long long>(args.first));
        j.Num(static_cast<long long>(args.second));
        j.Close(']');
    }
    j.Close('}');

    // A control whose type matches no branch still gets a valid object, just with the common
    // fields. A new control type needs its own branch here to show its particular state.
    if (s.type == CTRLTYPE_LABEL || s.type == CTRLTYPE_BUTTON) {
        j.Key("style");
        j.Num(s.labelStyle);
    } else if (s.type == CTRLTYPE_CHECKBOX || s.type == CTRLTYPE_MARKBUTTON) {
        j.Key("checked");
        j.Num(s.checked);
        j.Key("marked");
        j.Num(s.marked);
    } else if (s.type == CTRLTYPE_PICTURE) {
        j.Key("bitmap");
        // Tells only whether a bitmap is set, not which one.
        j.Bool(s.bitmap != nullptr);
    } else if (s.type == CTRLTYPE_SLIDER) {
        j.Key("min");
        j.Num(s.sliderMin);
        j.Key("max");
        j.Num(s.sliderMax);
        j.Key("value");
        j.Num(s.sliderValue);
        j.Key("vertical");
        j.Bool(s.sliderVertical);
        j.Key("boundList");
        j.Num(s.boundListId);
    } else if (s.type == CTRLTYPE_SPINLIST) {
        j.Key("entries");
        j.Open('[');
        for (const auto& e : s.spinItems)
            j.Text(e);
        j.Close(']');
        j.Key("current");
        j.Num(s.spinCur);
    } else if (s.type == CTRLTYPE_LIST) {
        j.Key("columns");
        j.Open('[');
        for (const auto& c : s.listColumns) {
            j.Open('[');
            j.Num(c.width);
            j.Num(c.format);
            j.Close(']');
        }
        j.Close(']');
        j.Key("rows");
        j.Open('[');
        // Each row carries its own cells array, whose length follows the row and not the number of
        // columns.
        for (const auto& row : s.listRows) {
            j.Open('{');
            j.Key("cells");
            j.Open('[');
            for (const auto& cell : row.cells)
                j.Text(cell);
            j.Close(']');
            j.Key("data");
            j.Num(row.data);
            j.Key("marked");
            j.Bool(row.marked);
            j.Close('}');
        }
        j.Close(']');
        j.Key("current");
        j.Num(s.listCur);
        j.Key("selected");
        j.Num(s.listSel);
        j.Key("top");
        j.Num(s.listTop);
        j.Key("itemHeight");
        j.Num(s.listItemHeight);
    } else if (s.type == CTRLTYPE_POINTGRID) {
        j.Key("points");
        j.Open('[');
        for (const POINT& p : s.gridPoints) {
            j.Open('[');
            j.Num(p.x);
            j.Num(p.y);
            j.Close(']');
        }
        j.Close(']');
        j.Key("pointSize");
        j.Num(s.gridPointSize);
        j.Key("selected");
        j.Num(s.gridSel);
        j.Key("color");
        j.Num(s.gridColor);
    } else if (s.type == CTRLTYPE_TEXTBOX) {
        j.Key("boxText");
        j.Text(s.boxText);
        j.Key("limit");
        j.Num(s.boxLimit);
    }
    j.Close('}');
}
} // namespace

// Reads the live state without taking a lock in this function. Controls appear in drawing order
// because the page's vector is walked from the front.
std::string CQMRPage::DumpCtrlTree() const {
    Json j;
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
    return j.out;
}
