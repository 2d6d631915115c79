// The scenario's story pages: plain Shift-JIS texts, one file a page, lines broken at 60 bytes
// (the width of the page's 720-pixel lines in the 24-pixel font) and refused beyond 18 lines.
#include <cstdio>

#include "build.h"

namespace databuild {

std::vector<std::string> page_lines(const row& r)
{
    const std::string sjis = to_sjis(r.str("text"));
    std::vector<std::string> lines;
    std::string para;
    // Each "/" ends a paragraph; an empty one is an empty line.
    for (size_t i = 0; i <= sjis.size();) {
        const unsigned char c = i < sjis.size() ? uint8_t(sjis[i]) : 0;
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (i == sjis.size() || c == '/') {
            std::vector<std::string> v = sjis_wrap(para, PAGE_LINE_BYTES + 1);
            if (v.empty()) v.push_back("");
            lines.insert(lines.end(), v.begin(), v.end());
            para.clear();
            ++i;
            continue;
        }
        const size_t w = lead && i + 1 < sjis.size() ? 2 : 1;
        para.append(sjis, i, w);
        i += w;
    }
    if (int(lines.size()) > PAGE_LINES) r.fail("the page needs " + std::to_string(lines.size()) + " lines, more than 18");
    return lines;
}

void build_pages(dataset& ds)
{
    ds.pages.clear();
    table t = ds.load("scenario_pages.txt");
    for (const row& r : t.rows) {
        const std::string& kind = r.str("kind");
        if (kind != "open" && kind != "end") r.fail("kind: open or end");
        const int page = int(r.num("page", 0, 999));
        char name[64];
        std::snprintf(name, sizeof name, "scenario/sc_%02d_%s_t/%03d.dat", ds.scn_no, kind == "open" ? "o" : "e", page);
        std::string text;
        for (const std::string& l : page_lines(r)) text += l + "\n";
        ds.pages[name] = text;
    }
}

}  // namespace databuild
