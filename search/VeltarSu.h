#pragma once
// The search module: the article, supplier and customer searches. Each opener shows its dialog
// modally and returns the number the user chose by double-click, or "" when the dialog was
// closed without a choice.

#include <QString>

namespace VeltarSu {

QString vt_ar_su();
QString vt_lnr_su();
QString vt_knr_su();

} // namespace VeltarSu
