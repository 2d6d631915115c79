#include "ui/strlist.h"

#include <cstring>
#include <string>
#include <vector>

#include "ui/slider.h"
#include "ui/spr.h"
#include "platform/sjis.h"

namespace {

// Closing marks that may not start a line, in the order they are tried; the first also sets the
// width kept free for one of them.
const char* const kNoStart[] = {"。", "、", "．", "，", "！", "？", ".", ",", "!", "?"};

text_width_fn g_width_fn = nullptr;

}  // namespace

void strlist::clear()
{
    for (int i = 0; i < count; ++i) delete[] lines[i];
    delete[] lines;
    lines = nullptr;
    count = 0;
}

void strlist::insert(int index, const char* src, int len)
{
    if (index < 0) index = 0;
    if (index > count) index = count;
    if (len < 0) len = 0;
    char** grown = new char*[count + 1];
    for (int i = 0; i < index; ++i) grown[i] = lines[i];
    for (int i = index; i < count; ++i) grown[i + 1] = lines[i];
    char* line = new char[len + 1];
    if (len) std::memcpy(line, src, len);
    line[len] = 0;
    grown[index] = line;
    delete[] lines;
    lines = grown;
    ++count;
}

void strlist::append(const char* src, int len) { insert(count, src, len); }

void strlist::remove(int index)
{
    if (index < 0 || index >= count) return;
    delete[] lines[index];
    for (int i = index; i + 1 < count; ++i) lines[i] = lines[i + 1];
    if (--count == 0) {
        delete[] lines;
        lines = nullptr;
    }
}

int strlist::split(const char* text)
{
    if (!text) return count;
    for (;;) {
        const char* lf = std::strchr(text, '\n');
        if (!lf) break;
        append(text, int(lf - text));
        text = lf + 1;
    }
    append(text, int(std::strlen(text)));
    return count;
}

char* strlist::join(int index, int n) const
{
    int from = index < 0 ? 0 : index;
    int to = index + n < count ? index + n : count;  // one past the last
    if (from >= to) return nullptr;
    size_t size = 0;
    for (int i = from; i < to; ++i) size += std::strlen(lines[i]) + 1;
    char* out = new char[size];
    char* p = out;
    for (int i = from; i < to; ++i) {
        size_t len = std::strlen(lines[i]);
        std::memcpy(p, lines[i], len);
        p += len;
        *p++ = i + 1 < to ? '\n' : 0;
    }
    return out;
}

void strlist_delete(strlist** holder)
{
    if (!holder || !*holder) return;
    delete *holder;
    *holder = nullptr;
}

int sjis_pos_kind(int pos, const char* str)
{
    if (!str || pos < 0) return 0;
    int i = 0;
    while (str[i]) {
        if (sjis_is_lead_wide(uint8_t(str[i])) && str[i + 1]) {
            if (pos == i) return 1;
            if (pos == i + 1) return 2;
            i += 2;
        } else {
            if (pos == i) return 0;
            ++i;
        }
        if (i > pos) break;
    }
    return 0;
}

text_width_fn set_text_width_fn(text_width_fn fn)
{
    text_width_fn old = g_width_fn;
    g_width_fn = fn;
    return old;
}

int text_width(int font, const char* s, int len)
{
    if (g_width_fn) return g_width_fn(font, s, len);
    if (!s || len <= 0) return 0;
    std::string prefix(s, size_t(len));
    RECT rc{};
    spr::calcrect(&rc, font, 0, prefix.c_str());
    return rc.right - rc.left;
}

int text_fit(int font, int width, const char* str, int len)
{
    if (!str || len <= 0) return 0;
    if (text_width(font, str, len) <= width) return len;
    // Cuts between characters, shortest first. Widths grow with the prefix, so the longest
    // prefix that fits is found by halving instead of stepping back one character at a time,
    // which keeps long paragraphs from costing a measurement per character per line.
    std::vector<int> cuts;
    cuts.reserve(len);
    for (int i = 0; i < len && str[i];) {
        i += (sjis_is_lead_wide(uint8_t(str[i])) && str[i + 1]) ? 2 : 1;
        if (i < len) cuts.push_back(i);
    }
    int lo = -1, hi = int(cuts.size());  // cuts[lo] fits (none when -1), cuts[hi] does not
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (text_width(font, str, cuts[mid]) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return lo < 0 ? 0 : cuts[lo];
}

int nostart_len(const char* str)
{
    if (!str) return 0;
    for (const char* mark : kNoStart) {
        size_t len = std::strlen(mark);
        if (std::strncmp(str, mark, len) == 0) return int(len);
    }
    return 0;
}

int strlist::wrap(int font, int width, const char* text, bool nostart, int* wraps_out)
{
    clear();
    int wraps = 0;
    int reserve = nostart ? text_width(font, kNoStart[0], int(std::strlen(kNoStart[0]))) : 0;
    int fit_width = width - reserve + 7;
    int whole = split(text);
    int i = 0;
    for (int line = 0; line < whole; ++line) {
        // The unbroken line sits at i; its pieces go in before it.
        const char* rest = lines[i];
        int left = int(std::strlen(rest));
        for (;;) {
            int n = text_fit(font, fit_width, rest, left);
            if (n == 0 && left > 0) {
                // Not one character fits: take one anyway, so that every line makes progress.
                n = (sjis_is_lead_wide(uint8_t(rest[0])) && rest[1]) ? 2 : 1;
            }
            if (nostart) n += nostart_len(rest + n);
            insert(i++, rest, n);
            if (n >= left) break;
            ++wraps;
            rest += n;
            left -= n;
        }
        remove(i);
    }
    if (wraps_out) *wraps_out = wraps;
    return count;
}

void textlist_setup(spr* sprite, strlist** list_holder, SLIDER** slider_holder, panel* pnl, const char* text,
                    int font, int* first_line, int visible, int width, int height)
{
    *first_line = 0;
    strlist_delete(list_holder);
    *list_holder = new strlist;
    strlist* list = *list_holder;
    int wraps = 0;
    list->wrap(font, width, text, true, &wraps);
    if (list->count > visible) {
        width -= 16;
        sprite->set_rect(sprite->x, sprite->y, float(width), float(height));
        list->wrap(font, width, text, true, &wraps);
        slider_delete(slider_holder);
        *slider_holder = SLIDER::SLIDER_int(pnl, first_line, visible, list->count, height, nullptr, -width, width, 0);
    }
    // Broken lines read better from the left edge.
    if (wraps > 0) sprite->set_text(nullptr, -1, 4);
}
