#include "popup_record.h"

#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

std::vector<popup_request> g_popups;

int record(const msg_request& req)
{
    if (req.content == na_msg_cb) {
        const na_state& na = na_msg_state();
        g_popups.push_back({na.no, na.caption ? na.caption : ""});
    } else {
        g_popups.push_back({-1, req.text ? req.text : ""});
    }
    return 1;
}

// Installed for the whole test program before any test runs.
[[maybe_unused]] const msg_dlg_hook g_previous = set_msg_dlg_hook(record);

}  // namespace

std::vector<popup_request>& test_popups() { return g_popups; }
