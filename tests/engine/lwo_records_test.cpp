// The model records compile on their own and keep the shape the model instance relies on.
#include "engine/lwo_records.h"

#include <type_traits>

static_assert(std::has_virtual_destructor_v<CLwoSurface> && std::has_virtual_destructor_v<CLwoLayers>);
static_assert(std::is_base_of_v<CBase, CLws> && std::is_base_of_v<CBase, CMatList> &&
              std::is_base_of_v<CBase, CMatList::Item>);
static_assert(std::is_standard_layout_v<CLwoMesh>);
