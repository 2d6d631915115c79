/*
 * Counts references down and, at zero, takes a registered object out of its linked list before
 * deleting it.
 */
#include "engine/cbase.h"

int32_t CBase::Release()
{
    int32_t n = --count_;
    if (n == 0) {
        if (callback_) Unlink();
        delete this;
    }
    return n;
}

void CBase::Link(CBase** head, CBase** tail)
{
    if (!*head && !*tail) {
        *head = this;
        *tail = this;
        return;
    }
    (*tail)->next_ = this;
    prev_ = *tail;
    *tail = this;
}

// Joins the neighbours; the callback runs only when the head or tail changes, so middle members
// leave silently.
void CBase::Unlink()
{
    if (prev_) prev_->next_ = next_;
    if (next_) {
        next_->prev_ = prev_;
        if (!prev_ && callback_) callback_(next_, nullptr, 1);
    } else if (callback_) {
        if (prev_)
            callback_(nullptr, prev_, 2);
        else
            callback_(nullptr, nullptr, 3);
    }
}
