// Rotating weapon-model previews.
#pragma once

// Releases the device objects of every preview; they reload at their next draw.
void arms_view_release_all();
