// ArtScript: parsing the description and drawing its steps with Cairo.
//
//   skin NAME.QSkin                     the file it makes
//   color NAME #RRGGBB[AA]              a named colour (steps take names or #hex)
//   # ...                                a comment, at the start of a line or after a space
//   style NAME / ... / end              steps shared by images
//   image INDEX NAME WIDTH HEIGHT [STYLE...]   then its own steps, indented
// Steps (coordinates in pixels, inside the image):
//   fill COLOR | vgrad TOP BOTTOM | hgrad LEFT RIGHT
//   rect X Y W H COLOR | round X Y W H R COLOR | frame X Y W H R WIDTH COLOR
//   line X1 Y1 X2 Y2 WIDTH COLOR | fadeline X1 Y X2 WIDTH COLOR   (a line fading out at both ends)
//   glow X Y W H COLOR                  (a soft horizontal highlight)
//   arc CX CY R FROM TO WIDTH COLOR     (angles in degrees, clockwise from 3 o'clock)
//   icon NAME X Y SIZE COLOR            (gear speaker screen compass satellite clock globe key signal wifi
//                                        target sun wrench picture star down up chevup chevdown chevleft
//                                        chevright seat mute phone)
#include "ArtScript.h"

#include <qmr/frame/QSkinFile.h>

#include <cairo.h>

#include <algorithm>

#include <cctype>
#include <cmath>
#include <sstream>

namespace skinart {

namespace {

// A line's words; '#' at the start of a line or as a word of its own starts a comment (colours are #hex).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        // The test for an empty list is what lets colours through: in "color accent #2F8CFF" the
        // third word starts with '#' but is kept, while a lone "#" ends the line wherever it
        // stands.
        if (w == "#" || (words.empty() && w[0] == '#'))
            break;
        words.push_back(w);
    }
    return words;
}

// Leaves argb untouched on failure. At most eight digits are read, which just fill 32 bits, so v
// cannot overflow.
bool ParseHex(const std::string& text, unsigned& argb) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    unsigned v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                               ? c - '0'
                                               : (std::tolower(c) - 'a' + 10));
    }
    // The text has alpha last but the result has it first. "#2F8CFF" becomes 0xFF2F8CFF, fully
    // opaque; "#FFFFFF80" is read as 0xFFFFFF80 and turned into 0x80FFFFFF.
    argb = text.size() == 7 ? (0xFF000000u | v) : ((v & 0xFF) << 24) | (v >> 8);
    return true;
}

// Takes the whole word or nothing: "", "12px" and "1.5" are refused and value keeps what it had. A
// number too long for strtol comes back as the largest or smallest long, which the range check
// refuses as well.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != 0 || v < -10000 || v > 10000)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Cairo hands over the PNG in pieces, so each is appended; Render empties the string before the
// first one.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// Works in one pass, with target pointing at the step list that the current style or image is
// filling. Steps are stored as words and checked only at the end, by drawing. On failure the
// members keep whatever was read up to then.
bool ArtScript::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    m_file = fileName;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Points into m_styles or at the last element of m_images. Adding an image may move the others
    // in memory, so target is set again after every push_back.
    std::vector<Op>* target = nullptr;
    bool inStyle = false;
    // Returns false so that callers can write "return fail(...)". It captures lineNo by reference
    // and so reports the line being read at that moment.
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::vector<std::string> w = Words(raw);
        if (w.empty())
            continue;
        const std::string& verb = w[0];
        if (verb == "skin") {
            // A '/' would turn the file name into a path.
            if (w.size() != 2 || w[1].find('/') != std::string::npos)
                return fail("skin takes one file name");
            m_skin = w[1];
        } else if (verb == "color") {
            unsigned argb = 0;
            if (w.size() != 3 || !ParseHex(w[2], argb))
                return fail("color takes a name and #RRGGBB or #RRGGBBAA");
            // Steps look colours up by name when they are drawn, after the whole text is read. A
            // colour may therefore be defined below its first use, and a second definition changes
            // every step that names it.
            m_colors[w[1]] = argb;
        } else if (verb == "style") {
            if (w.size() != 2)
                return fail("style takes a name");
            target = &m_styles[w[1]];
            // Defining a style again replaces its steps. Images above keep the old ones, since
            // they hold copies.
            target->clear();
            inStyle = true;
        } else if (verb == "end") {
            if (!inStyle)
                return fail("end without style");
            inStyle = false;
            // Without a target, a step after "end" is refused until the next image or style
            // starts.
            target = nullptr;
        } else if (verb == "image") {
            if (inStyle)
                return fail("image inside a style");
            ArtImage image;
            if (w.size() < 5 || !ParseInt(w[1], image.index) || !ParseInt(w[3], image.width) ||
                !ParseInt(w[4], image.height))
                return fail("image takes INDEX NAME WIDTH HEIGHT [STYLE...]");
            if (image.index < 0 || image.index >= static_cast<int>(qmr::frame::QSkinFile::kMaxImages))
                return fail("image index out of range");
            if (image.width < 1 || image.height < 1 || image.width > 2048 || image.height > 2048)
                return fail("image size out of range");
            // Build uses the index as the place in the skin, so a second image with the same index
            // would overwrite the first.
            for (const auto& other : m_images)
                if (other.index == image.index)
                    return fail("image index " + w[1] + " given twice");
            image.name = w[2];
            // Styles are copied in the order named and before the image's own steps, so they are
            // painted underneath. A style must stand above the images using it. Copied steps keep
            // their line number, so a fault in one points at the style's line.
            for (size_t i = 5; i < w.size(); ++i) {
                auto style = m_styles.find(w[i]);
                if (style == m_styles.end())
                    return fail("no style " + w[i]);
                image.ops.insert(image.ops.end(), style->second.begin(), style->second.end());
            }
            m_images.push_back(std::move(image));
            target = &m_images.back().ops;
        } else {
            // Any word that is not a keyword lands here, even a misspelt one; Dispatch refuses it
            // later as an unknown step.
            if (target == nullptr)
                return fail("step '" + verb + "' outside an image or style");
            target->push_back({lineNo, verb, std::vector<std::string>(w.begin() + 1, w.end())});
        }
    }
    // Faults found after the last line carry that line's number: "image 0 a 4 4" alone gives
    // "t.art:1: no skin line".
    if (inStyle)
        return fail("style without end");
    if (m_skin.empty())
        return fail("no skin line");
    // Check every step once by drawing it.
    for (const ArtImage& image : m_images) {
        // This PNG is thrown away; Build draws the images again. Steps in a style that no image
        // names are not reached by this check.
        std::string png;
        if (!Render(image, png, error))
            return false;
    }
    return true;
}

// Draws the steps of one image onto a Cairo context it does not own. Helpers report faults through
// m_error instead of return values, so a step with a bad value may still draw something; that does
// no harm, because Render then gives up the whole image. The script is held by reference and must
// outlive the painter.
class Painter {
public:
    Painter(const ArtScript& script, cairo_t* cr, int width, int height)
        : m_script(script), m_cr(cr), m_w(width), m_h(height) {}

    bool Step(const Op& op, std::string& error) {
        m_error.clear();
        // Need, N, C and Color read their words from m_op, so it must be set before Dispatch runs.
        m_op = &op;
        Dispatch(op);
        if (!m_error.empty()) {
            error = m_script.m_file + ":" + std::to_string(op.line) + ": " + m_error;
            return false;
        }
        return true;
    }

private:
    // Sets m_error when the count is wrong. Callers skip the step on false, which keeps a missing
    // value from being reported as a bad number.
    bool Need(size_t n) {
        if (m_op->args.size() != n)
            m_error = m_op->verb + " takes " + std::to_string(n) + " values";
        return m_error.empty();
    }
    // Takes a zero-based index but counts from 1 in the message: for "rect 0 0 x 4 #000000", N(2)
    // says "value 3 of rect is not a number". It returns 0 then, so the caller needs no check of
    // its own.
    double N(size_t i) {
        int v = 0;
        if (i >= m_op->args.size() || !ParseInt(m_op->args[i], v))
            m_error = "value " + std::to_string(i + 1) + " of " + m_op->verb + " is not a number";
        return v;
    }
    // Makes the colour the current source. The script's own names are tried before hex. An unknown
    // colour leaves argb at 0, which is transparent, and sets m_error.
    void C(size_t i) {
        unsigned argb = 0;
        if (i < m_op->args.size()) {
            const std::string& name = m_op->args[i];
            auto found = m_script.m_colors.find(name);
            if (found != m_script.m_colors.end())
                argb = found->second;
            else if (!ParseHex(name, argb))
                m_error = "no colour " + name;
        }
        Source(argb);
    }
    // Cairo wants each channel from 0 to 1 and not multiplied by alpha: 0x80FFFFFF becomes white
    // with alpha 128/255, about 0.5.
    void Source(unsigned argb, double alphaScale = 1.0) {
        cairo_set_source_rgba(m_cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                              (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0 * alphaScale);
    }
    // Looks a colour up as C does but returns the packed value, for gradients that need its
    // channels one by one.
    unsigned Color(size_t i) {
        unsigned argb = 0;
        if (i < m_op->args.size()) {
            auto found = m_script.m_colors.find(m_op->args[i]);
            if (found != m_script.m_colors.end())
                argb = found->second;
            else if (!ParseHex(m_op->args[i], argb))
                m_error = "no colour " + m_op->args[i];
        }
        return argb;
    }
    void Round(double x, double y, double w, double h, double r) {
        // Keeps the corners from overlapping: a 10 by 10 box with radius 8 gets radius 5 and
        // becomes a circle.
        r = std::min({r, w / 2, h / 2});
        // Without a new sub-path, Cairo would draw a line from the current point to the first arc.
        // Between the four arcs that same joining is wanted, as it makes the straight sides. The
        // caller fills or strokes the path.
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(m_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(m_cr);
    }
    // Spans the whole image, whatever its size. "vgrad #000000 #FFFFFF80" runs from opaque black
    // at the top edge to half-transparent white at the bottom edge.
    void Gradient(bool vertical) {
        if (!Need(2))
            return;
        unsigned a = Color(0), b = Color(1);
        cairo_pattern_t* p =
            vertical ? cairo_pattern_create_linear(0, 0, 0, m_h) : cairo_pattern_create_linear(0, 0, m_w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, ((a >> 16) & 0xFF) / 255.0, ((a >> 8) & 0xFF) / 255.0,
                                          (a & 0xFF) / 255.0, (a >> 24) / 255.0);
        cairo_pattern_add_color_stop_rgba(p, 1, ((b >> 16) & 0xFF) / 255.0, ((b >> 8) & 0xFF) / 255.0,
                                          (b & 0xFF) / 255.0, (b >> 24) / 255.0);
        cairo_set_source(m_cr, p);
        cairo_paint(m_cr);
        // The context holds its own reference to the pattern, so ours is released here.
        cairo_pattern_destroy(p);
    }

    void Dispatch(const Op& op) {
        const std::string& v = op.verb;
        cairo_t* cr = m_cr;
        // Paired with the restore at the end, so the source, line width and any scaling of one
        // step do not reach the next. A return between the two would break the pairing.
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (v == "fill") {
            if (Need(1)) {
                C(0);
                cairo_paint(cr);
            }
        } else if (v == "vgrad" || v == "hgrad") {
            Gradient(v == "vgrad");
        } else if (v == "rect") {
            if (Need(5)) {
                cairo_rectangle(cr, N(0), N(1), N(2), N(3));
                C(4);
                cairo_fill(cr);
            }
        } else if (v == "round") {
            if (Need(6)) {
                Round(N(0), N(1), N(2), N(3), N(4));
                C(5);
                cairo_fill(cr);
            }
        } else if (v == "frame") {
            if (Need(7)) {
                double lw = N(5);
                // A stroke lies half on each side of its path, so the path is moved in by half the
                // width. "frame 0 0 10 10 3 2" strokes an 8 by 8 box starting at 1,1, and its
                // outer edge meets the 10 by 10 box.
                Round(N(0) + lw / 2, N(1) + lw / 2, N(2) - lw, N(3) - lw, N(4));
                cairo_set_line_width(cr, lw);
                C(6);
                cairo_stroke(cr);
            }
        } else if (v == "line") {
            if (Need(6)) {
                cairo_move_to(cr, N(0), N(1));
                cairo_line_to(cr, N(2), N(3));
                cairo_set_line_width(cr, N(4));
                C(5);
                cairo_stroke(cr);
            }
        } else if (v == "fadeline") {
            if (Need(5)) {
                double x1 = N(0), y = N(1), x2 = N(2), lw = N(3);
                unsigned c = Color(4);
                cairo_pattern_t* p = cairo_pattern_create_linear(x1, 0, x2, 0);
                double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0,
                       a = (c >> 24) / 255.0;
                // The ends keep the same red, green and blue with alpha 0, so only the opacity
                // fades. From x 0 to 100 the line is at full strength between 30 and 70.
                cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, 0);
                cairo_pattern_add_color_stop_rgba(p, 0.3, r, g, b, a);
                cairo_pattern_add_color_stop_rgba(p, 0.7, r, g, b, a);
                cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
                cairo_set_source(cr, p);
                // Here y is the top edge of the line, whereas "line" is centred on its
                // coordinates.
                cairo_rectangle(cr, x1, y, x2 - x1, lw);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        } else if (v == "glow") {
            if (Need(5)) {
                double x = N(0), y = N(1), w = N(2), h = N(3);
                unsigned c = Color(4);
                cairo_pattern_t* p =
                    cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2, w / 2);
                double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0,
                       a = (c >> 24) / 255.0;
                cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, a);
                cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
                // Squeezes the circle of radius w/2 into an ellipse w wide and h high, about its
                // own middle row. Cairo applies the last call to points first: move the row to 0,
                // scale, move back. For w 100 and h 20, radius 50 times 0.2 gives 10, half the
                // height.
                cairo_translate(cr, 0, y + h / 2);
                cairo_scale(cr, 1, h / w);
                cairo_translate(cr, 0, -(y + h / 2));
                // Must follow the scaling, because Cairo ties a pattern to the coordinates in
                // force when it is set.
                cairo_set_source(cr, p);
                cairo_paint(cr);
                cairo_pattern_destroy(p);
            }
        } else if (v == "arc") {
            if (Need(7)) {
                cairo_new_sub_path(cr);
                // When TO is less than FROM, Cairo adds full turns until it is not: 270 to 90 runs
                // from the top through 3 o'clock to the bottom.
                cairo_arc(cr, N(0), N(1), N(2), N(3) * M_PI / 180, N(4) * M_PI / 180);
                cairo_set_line_width(cr, N(5));
                C(6);
                cairo_stroke(cr);
            }
        } else if (v == "icon") {
            if (Need(5)) {
                double x = N(1), y = N(2), s = N(3);
                C(4);
                // A bad colour stops the step here, so that an unknown icon name cannot replace
                // its message.
                if (m_error.empty())
                    Icon(op.args[0], x, y, s);
            }
        } else {
            m_error = "unknown step '" + v + "'";
        }
        cairo_restore(cr);
    }

    // Icons on a 24-unit grid scaled into SIZE pixels, stroked in the current colour.
    void Icon(const std::string& name, double x, double y, double size) {
        cairo_t* cr = m_cr;
        // Moving comes before scaling so that x and y stay in image pixels. "icon gear 1 1 8"
        // scales by 1/3, and the grid centre 12,12 lands on 5,5. Line widths shrink by the same
        // factor.
        cairo_translate(cr, x, y);
        cairo_scale(cr, size / 24.0, size / 24.0);
        cairo_set_line_width(cr, 2.0);
        // The two helpers only add to the path; the stroke at the end of Icon draws it. The new
        // sub-path keeps a circle from being joined to the shape before it.
        auto circle = [&](double cx, double cy, double r) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        };
        // Leaves the current point at the second end, so a cairo_line_to after it continues the
        // same line, as the arrows do.
        auto seg = [&](double x1, double y1, double x2, double y2) {
            cairo_move_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
        };
        if (name == "gear") {
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                seg(12 + 7 * std::cos(a), 12 + 7 * std::sin(a), 12 + 10.5 * std::cos(a),
                    12 + 10.5 * std::sin(a));
            }
            cairo_set_line_width(cr, 3.0);
            // The teeth are stroked by themselves because one stroke has one width. Stroking also
            // empties the path, so the circles added next are drawn at width 2 only.
            cairo_stroke(cr);
            cairo_set_line_width(cr, 2.0);
            circle(12, 12, 7);
            circle(12, 12, 3);
        } else if (name == "speaker") {
            cairo_move_to(cr, 3, 9);
            cairo_line_to(cr, 7, 9);
            cairo_line_to(cr, 12, 4);
            cairo_line_to(cr, 12, 20);
            cairo_line_to(cr, 7, 15);
            cairo_line_to(cr, 3, 15);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12, 12, 5, -M_PI / 4, M_PI / 4);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12, 12, 9, -M_PI / 4, M_PI / 4);
        } else if (name == "screen") {
            Round(2, 4, 20, 13, 2);
            seg(8, 21, 16, 21);
            seg(12, 17, 12, 21);
        } else if (name == "compass") {
            circle(12, 12, 10);
            cairo_move_to(cr, 12, 5);
            cairo_line_to(cr, 15, 12);
            cairo_line_to(cr, 12, 19);
            cairo_line_to(cr, 9, 12);
            cairo_close_path(cr);
        } else if (name == "satellite") {
            Round(9, 9, 6, 6, 1);
            seg(9, 12, 3, 12);
            seg(15, 12, 21, 12);
            Round(1, 8, 5, 8, 1);
            Round(18, 8, 5, 8, 1);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12, 20, 5, -M_PI * 0.85, -M_PI * 0.15);
        } else if (name == "clock") {
            circle(12, 12, 10);
            seg(12, 12, 12, 6);
            seg(12, 12, 16, 14);
        } else if (name == "globe") {
            circle(12, 12, 10);
            seg(2, 12, 22, 12);
            // The scaling turns the circle into an ellipse 4.5 by 10. It is undone before the
            // stroke, so the path keeps its shape but the pen stays round.
            cairo_save(cr);
            cairo_translate(cr, 12, 12);
            cairo_scale(cr, 0.45, 1);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
            cairo_restore(cr);
        } else if (name == "key") {
            circle(7, 12, 4.5);
            seg(11.5, 12, 22, 12);
            seg(18, 12, 18, 16);
            seg(21, 12, 21, 15);
        } else if (name == "signal") {
            // The bars stand on y 20 and grow by 4: the first is 4 units long, the last reaches y
            // 4 and is 16 long. The width set after the loop still counts, since nothing has been
            // stroked yet.
            for (int i = 0; i < 4; ++i)
                seg(4 + i * 5.3, 20, 4 + i * 5.3, 16 - i * 4);
            cairo_set_line_width(cr, 3.0);
        } else if (name == "wifi") {
            for (int i = 1; i <= 3; ++i) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 12, 19, i * 5.0, -M_PI * 0.78, -M_PI * 0.22);
            }
            circle(12, 19, 1);
        } else if (name == "target") {
            circle(12, 12, 7);
            seg(12, 1, 12, 8);
            seg(12, 16, 12, 23);
            seg(1, 12, 8, 12);
            seg(16, 12, 23, 12);
        } else if (name == "sun") {
            circle(12, 12, 4.5);
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                seg(12 + 7.5 * std::cos(a), 12 + 7.5 * std::sin(a), 12 + 10.5 * std::cos(a),
                    12 + 10.5 * std::sin(a));
            }
        } else if (name == "wrench") {
            cairo_new_sub_path(cr);
            // The arc runs from 171 to 459 degrees and leaves a gap of 72 at the lower left. The
            // handle starts in the middle of that gap, at 135 degrees.
            cairo_arc(cr, 16, 8, 5, M_PI * 0.95, M_PI * 2.55);
            seg(12.5, 11.5, 4, 20);
        } else if (name == "picture") {
            Round(2, 4, 20, 16, 2);
            cairo_move_to(cr, 4, 18);
            cairo_line_to(cr, 10, 11);
            cairo_line_to(cr, 14, 15);
            cairo_line_to(cr, 16, 13);
            cairo_line_to(cr, 20, 18);
            circle(16, 8.5, 1.8);
        } else if (name == "star") {
            // Ten corners, 36 degrees apart and starting at the top, alternate between radius 10
            // and 4.2 to make five points.
            for (int i = 0; i < 10; ++i) {
                double a = -M_PI / 2 + i * M_PI / 5;
                double r = i % 2 == 0 ? 10 : 4.2;
                if (i == 0)
                    cairo_move_to(cr, 12 + r * std::cos(a), 13 + r * std::sin(a));
                else
                    cairo_line_to(cr, 12 + r * std::cos(a), 13 + r * std::sin(a));
            }
            cairo_close_path(cr);
        } else if (name == "down") {
            seg(5, 8, 12, 15);
            cairo_line_to(cr, 19, 8);
            cairo_set_line_width(cr, 3.0);
        } else if (name == "chevup" || name == "chevdown" || name == "chevleft" || name == "chevright") {
            // The shape below points down, and a positive angle turns it clockwise on the screen:
            // a quarter turn points it left, a half turn up.
            double a = name == "chevup"      ? M_PI
                       : name == "chevleft"  ? M_PI / 2
                       : name == "chevright" ? -M_PI / 2
                                             : 0;
            // Puts the grid centre at the origin, so the rotation turns the shape in place.
            cairo_translate(cr, 12, 12);
            cairo_rotate(cr, a);
            seg(-7, -3.5, 0, 3.5);
            cairo_line_to(cr, 7, -3.5);
            cairo_set_line_width(cr, 3.0);
        } else if (name == "mute") {
            cairo_move_to(cr, 3, 9);
            cairo_line_to(cr, 7, 9);
            cairo_line_to(cr, 12, 4);
            cairo_line_to(cr, 12, 20);
            cairo_line_to(cr, 7, 15);
            cairo_line_to(cr, 3, 15);
            cairo_close_path(cr);
            seg(15, 9, 21, 15);
            seg(21, 9, 15, 15);
        } else if (name == "phone") {
            cairo_move_to(cr, 6, 3);
            cairo_line_to(cr, 9, 3);
            cairo_line_to(cr, 11, 8);
            cairo_line_to(cr, 8.5, 10);
            cairo_curve_to(cr, 10, 13.5, 10.5, 14, 14, 15.5);
            cairo_line_to(cr, 16, 13);
            cairo_line_to(cr, 21, 15);
            cairo_line_to(cr, 21, 18);
            cairo_curve_to(cr, 21, 20, 19, 21, 17, 21);
            cairo_curve_to(cr, 9, 20, 4, 15, 3, 7);
            cairo_curve_to(cr, 3, 5, 4, 3, 6, 3);
            cairo_close_path(cr);
        } else if (name == "seat") {
            Round(6, 2, 9, 12, 3);
            cairo_move_to(cr, 6, 15);
            cairo_line_to(cr, 18, 15);
            cairo_line_to(cr, 20, 20);
            seg(9, 15, 9, 22);
        } else if (name == "up") {
            seg(5, 11, 12, 4);
            cairo_line_to(cr, 19, 11);
            seg(5, 19, 12, 12);
            cairo_line_to(cr, 19, 19);
            cairo_set_line_width(cr, 3.0);
        } else {
            m_error = "unknown icon " + name;
            return;
        }
        // Draws everything gathered in the path with the line width set last.
        cairo_stroke(cr);
    }

    const ArtScript& m_script;
    cairo_t* m_cr;
    int m_w, m_h;
    // Belongs to the caller and is set anew by each Step.
    const Op* m_op = nullptr;
    std::string m_error;
};

// Stops at the first step that fails. Png is emptied in any case, so a failed step leaves no old
// bytes in it. There is no early return, so the surface and context are released on every path. A
// new ARGB32 surface is fully transparent, which is why an image without steps works as a filler.
bool ArtScript::Render(const ArtImage& image, std::string& png, std::string& error) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    Painter painter(*this, cr, image.width, image.height);
    bool ok = true;
    for (const Op& op : image.ops)
        if (!(ok = painter.Step(op, error)))
            break;
    cairo_destroy(cr);
    png.clear();
    if (ok && cairo_surface_write_to_png_stream(surface, AppendPng, &png) != CAIRO_STATUS_SUCCESS) {
        error = m_file + ": image " + image.name + " could not be encoded";
        ok = false;
    }
    cairo_surface_destroy(surface);
    return ok;
}

// Sizes the list by the highest index, fills every place with a named blank, then overwrites the
// places that have an image. With images 2 and 0 there are three places, and place 1 stays
// "unused1".
bool ArtScript::Build(std::string& skinBytes, std::string& error) const {
    int count = 0;
    for (const ArtImage& image : m_images)
        count = std::max(count, image.index + 1);
    std::vector<std::pair<std::string, std::string>> named(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        named[static_cast<size_t>(i)].first = "unused" + std::to_string(i);
    // With no steps to draw, this renders as one transparent pixel, encoded once and shared by all
    // the gaps.
    ArtImage blank{0, "unused", 1, 1, {}};
    std::string blankPng;
    if (!Render(blank, blankPng, error))
        return false;
    for (auto& entry : named)
        entry.second = blankPng;
    for (const ArtImage& image : m_images) {
        auto& entry = named[static_cast<size_t>(image.index)];
        entry.first = image.name;
        if (!Render(image, entry.second, error))
            return false;
    }
    return qmr::frame::QSkinFile::Pack(named, skinBytes, error);
}

} // namespace skinart
