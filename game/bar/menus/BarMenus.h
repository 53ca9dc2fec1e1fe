// The bar menus that are built, registered with the menu manager by type.
#pragma once

// Registers every built menu's maker (start-up, with the bar's logics).
void BarMenus_Register();
