#include "view3d/arms_view.h"

// The list of previews is empty until the weapon data screens make some.
void arms_view_release_all() {}
