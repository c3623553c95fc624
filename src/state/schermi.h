#pragma once
// The names of the terminal's screens. Menus and screens open each other by these names
// only, so that a name nobody registered is caught by a test instead of leaving a button
// that does nothing.
#include <array>
#include <string_view>

namespace negozio::schermi {

// Start-up and menus.
inline constexpr const char* quovam = "quovam";
inline constexpr const char* quova01 = "quova01";
inline constexpr const char* quova01b = "quova01b";
inline constexpr const char* quova01r = "quova01r";
inline constexpr const char* quova01f = "quova01f";
inline constexpr const char* quovaf = "quovaf";
inline constexpr const char* mirt07 = "mirt07";
inline constexpr const char* quova04 = "quova04";
inline constexpr const char* quova07 = "quova07";
// Line entry and its prompts.
inline constexpr const char* quova02 = "quova02";
inline constexpr const char* quova02er = "quova02er";
inline constexpr const char* quova02f = "quova02f";
inline constexpr const char* quova02r = "quova02r";
inline constexpr const char* quova05 = "quova05";
inline constexpr const char* quova05b = "quova05b";
inline constexpr const char* quova05er = "quova05er";
// Consultation grids.
inline constexpr const char* quova03 = "quova03";
inline constexpr const char* quova03f = "quova03f";
inline constexpr const char* quova03r = "quova03r";
inline constexpr const char* quova06 = "quova06";
inline constexpr const char* quova06b = "quova06b";
inline constexpr const char* quova10 = "quova10";
// Confirmations.
inline constexpr const char* cnford = "cnford";
inline constexpr const char* cnfordc = "cnfordc";
inline constexpr const char* cnfordf = "cnfordf";
inline constexpr const char* cnfordr = "cnfordr";
// Supplier orders, prices and labels, pre-receipts.
inline constexpr const char* mirt08 = "mirt08";
inline constexpr const char* mirt10 = "mirt10";
inline constexpr const char* mirt09 = "mirt09";
inline constexpr const char* quova08 = "quova08";
inline constexpr const char* quova08b = "quova08b";
inline constexpr const char* sco01 = "sco01";
inline constexpr const char* sco02 = "sco02";
inline constexpr const char* sco03 = "sco03";
inline constexpr const char* sco04 = "sco04";
inline constexpr const char* sco05 = "sco05";

inline constexpr std::array tutti = {
    quovam,   quova01,   quova01b, quova01r, quova01f, quovaf,   mirt07,    quova04, quova07,
    quova02,  quova02er, quova02f, quova02r, quova05,  quova05b, quova05er, quova03, quova03f,
    quova03r, quova06,   quova06b, quova10,  cnford,   cnfordc,  cnfordf,   cnfordr, mirt08,
    mirt10,   mirt09,    quova08,  quova08b, sco01,    sco02,    sco03,     sco04,   sco05};

// Named by a menu but not yet on the terminal: their buttons do nothing for now. A screen
// leaves this list when it is registered (a test holds the two lists to that).
inline constexpr std::array<const char*, 0> nonInstallati = {};

}  // namespace negozio::schermi
