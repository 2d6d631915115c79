// The name-entry dialog: a modal 240 x 72 window that edits a copy of the caller's text with
// Japanese input through the input method, and copies it back only on OK.
#pragma once

#include "ui/spr.h"

class CIme;

// Edits buf (size bytes, NUL included) at the priority. 1 OK (buf holds the new text), 2 cancel,
// 0 when the application is quitting; buf is changed only on OK.
int inpstr_dlg(int priority, char* buf, int size);

int inpstr_btn_cb(spr* s, int event);
int inpstr_mode_cb(spr* s, int event);
int inpstr_field_cb(spr* s, int event);

// Test seam: the input-method object the dialog uses in place of the main window's (null
// restores it). Returns the previous one.
CIme* set_inpstr_ime(CIme* ime);
