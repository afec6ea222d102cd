/*
 * Holds the setup program's version details as compile-time strings, with no logic of its own.
 */
#pragma once
// The setup program's version information.
// SPDX-License-Identifier: GPL-3.0-or-later
constexpr const char* setup_file_version = "1.0.0.1";
// A separate literal from setup_file_version: changing one leaves the other as it is.
constexpr const char* setup_product_version = "1.0.0.1";
constexpr const char* setup_company_name = "Brimtide";
constexpr const char* setup_file_description = "Setup for Kreisla '97 / Whirlytiles '97";
constexpr const char* setup_internal_name = "Setup";
constexpr const char* setup_original_filename = "Setup.exe";
constexpr const char* setup_product_name = "Kreisla '97";
