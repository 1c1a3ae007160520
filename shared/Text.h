#pragma once
// Text utilities (module cacheapi): cutting delimited server answers into fields,
// replacing runs of text, converting between the server's 7-bit letters and the screen's,
// selecting an input field's content. Texts of any length; comparisons are exact.

#include <QString>

class QLineEdit;

namespace cacheapi {

// Piece `number` (from 1) of `source` split at `delimiter` (one or more characters, matched
// whole, left to right, without overlap). An empty source gives the empty text; a piece that is
// empty or does not exist gives `fallback`.
QString piece(const QString &source, const QString &delimiter, int number, const QString &fallback = {});

// Number of pieces of `source` split at the single character `delimiter`: 0 for the empty text;
// a delimiter at the end opens no further piece. A longer delimiter is never found.
int piececount(const QString &source, const QString &delimiter);

// `source` with every occurrence of `search` replaced, left to right, without overlap. Unless
// `wholeTexts` is set, only the first character of `search` and of `replacement` count.
QString ersetze(const QString &source, const QString &search, const QString &replacement,
                bool wholeTexts = false);

// Converts letters by mode ("RTF", "VELTARSUCHE", "VELTAR", "VELTARSZ", "GUIVELTAR"), after
// upper-casing the whole text when `upperCase` is set (ß keeps its form). An unknown mode only
// upper-cases.
QString umwandeln(const QString &text, const QString &mode, bool upperCase = true);

// The text in upper case as the system writes it: letter by letter, so that ß keeps its form.
QString inUpperCase(const QString &text);

// Reads a number from the start of a text, independent of the locale: blanks are ignored, then
// an optional sign, digits and a full stop as decimal point; reading stops at the first other
// character. A text with nothing readable is 0.
double readNumber(const QString &text);

// Selects the whole text of the field; unless `focusKept`, also gives it the input focus when
// its window is visible.
void markieren(QLineEdit &field, bool focusKept);

} // namespace cacheapi
