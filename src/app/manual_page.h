// Where Help finds the user's manual when no help file of the language is
// beside the program.
//
//   build/app/tq940                 build/app/manual/english.html
//   <prefix>/lib/tq940/tq940        <prefix>/share/doc/tq940/manual/english.html
//
// The manual has one page per language file, named after its title
// (english.lang -> english.html).
#pragma once

#include <QString>

namespace tq940::gui {

// The manual's page for the language file `languagePath`: the page of that
// language in the "manual" folder beside the program or in the installed
// documentation, else the English page from the same places; empty when
// there is none. `exeDirectory` is the program folder.
QString ManualPagePath(const QString& exeDirectory, const QString& languagePath);

}  // namespace tq940::gui
