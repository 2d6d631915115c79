/*
 * Wraps a popup as a drop-down list: open fills the rows and creates it, the owner asks finished
 * on its refresh, and take hands over the result once and deletes the popup.
 */
#include "shell/config_choice.h"

namespace {
int choice_row(spr* s, int event)
{
    auto* p = static_cast<popup*>(s->get_user2());
    return p ? p->row_proc(s, event, nullptr) : 0;
}
}  // namespace

void config_choice::open(spr* owner, const char* const* names, int count, int row_h, int font)
{
    // The old popup goes first, since it was given a pointer into rows, which assign may
    // reallocate.
    close();
    if (!owner || count <= 0) return;
    rows.assign(size_t(count) + 1, ctrl_rec{});
    const float w = owner->w;
    for (int i = 0; i < count; ++i)
        rows[size_t(i)] = ctrl_rec{1, STR, 0, 4, float(i * row_h), w - 8, float(row_h), 0, 0, 0, 255, 0, names[i],
                                   font, 4, nullptr, choice_row, i};
    // The owner gives up the press, so that the popup's rows see the pointer at once.
    owner->release_capture();
    pop = new popup(owner->priority + 10, int(owner->x + owner->ofs_x), int(owner->y + owner->ofs_y + owner->h),
                    int(w), count * row_h, rows.data(), owner, -1, nullptr);
}

int config_choice::take()
{
    if (!pop || pop->result == 0) return -1;
    // Only result 1 carries a choice; Escape finishes with 2 and so yields −1, like a list still
    // open.
    const int chosen = pop->result == 1 ? pop->cursor : -1;
    close();
    return chosen;
}

void config_choice::close()
{
    delete pop;
    pop = nullptr;
}

void config_choice::key(int vk)
{
    if (!pop) return;
    if (vk == VK_ESCAPE) pop->finish(2);
    else pop->key(vk);
}
