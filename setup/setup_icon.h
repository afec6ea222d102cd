#pragma once
// Icon 101 of the setup program in its three sizes, as the dialog builder and QIcon take it.
// SPDX-License-Identifier: GPL-3.0-or-later
constexpr const char* setup_icon_files = ":/setup/icons/setup_16.png|:/setup/icons/setup_32.png|:/setup/icons/setup_48.png";
