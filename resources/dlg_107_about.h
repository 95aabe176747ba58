// The control ids of the about box DLG_107.
#pragma once

namespace nevra {

constexpr int kAboutDlgId = 107;

constexpr int kAboutProduct = 1;
constexpr int kAboutOk = 2;
constexpr int kAboutCredit1 = 3;
constexpr int kAboutCredit2 = 4;
constexpr int kAboutCredit3 = 5;
constexpr int kAboutClosingCredit = 6;
constexpr int kAboutVersion = 7;
constexpr int kAboutContact2 = 8;
constexpr int kAboutDevelopedBy = 9;
constexpr int kAboutContact1 = 10;

}  // namespace nevra
