// The fonts a language file asks for. The desktop's font and the print font
// draw Latin text; the glyphs they lack come from the system's fallback,
// which for Han characters may well be a Japanese face. A language file
// names in [Face] the families its script is to be drawn in ("font" for the
// screen, "printfont" for paper), and these come right after the font's own.
#pragma once

#include <QFont>
#include <QString>

namespace tq940 {
class Language;
}

namespace tq940::gui {

// `font` with `face` tried for every glyph it lacks, before the system's
// fallbacks; `font` itself when `face` is empty. What `font` draws stays as
// it was: its family as the system resolves it comes first.
QFont WithFallbackFace(const QFont& font, const QString& face);

// The application's font: the desktop's with the language's screen face
// after it. Widgets follow at once; a language without a face gets the
// desktop's font back unchanged.
void ApplyLanguageFont(const Language& language);

}  // namespace tq940::gui
