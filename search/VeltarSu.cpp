/*
 * Opens the three search dialogs modally and keeps the module's shared state in one static reached
 * through module().
 */
#include "VeltarSu.h"

#include "FMArtsu.h"
#include "FMKnrsu.h"
#include "FMLnrsu.h"
#include "shared/Log.h"
#include "shared/Prompt.h"

namespace VeltarSu {

namespace {

// Empties the choice, shows a fresh dialog modally and returns what was chosen in it.
template <typename Dialog>
QString opened(const QString &opener, QString &choice)
{
    const QString procedure = QStringLiteral("VeltarSU.") + opener;
    cacheapi::logeintrag(procedure, QStringLiteral("Start"), QString(), 0);
    // Emptied first, so a dialog closed without a double-click returns an empty text.
    choice.clear();
    {
        // Scoped so the dialog is destroyed before the choice is read and Ende logged.
        Dialog dialog;
        prompt::exec(dialog);
    }
    const QString chosen = choice;
    cacheapi::logeintrag(procedure, QStringLiteral("Ende"), QString(), 0);
    return chosen;
}

} // namespace

Module &module()
{
    // Created on first call and kept until the program ends, so rows and choices outlive each
    // dialog.
    static Module m;
    return m;
}

QString vt_ar_su()
{
    return opened<FMArtsu>(QStringLiteral("vt_ar_su"), module().ArtsuWahl);
}

QString vt_lnr_su()
{
    return opened<FMLnrsu>(QStringLiteral("vt_lnr_su"), module().LnrsuWahl);
}

QString vt_knr_su()
{
    return opened<FMKnrsu>(QStringLiteral("vt_knr_su"), module().KnrsuWahl);
}

SuchZeile neueSuchZeile(const QString &nr, const QString &kbez, const QString &name, const QString &plz,
                        const QString &strasse)
{
    return {nr, kbez, name, plz, strasse};
}

} // namespace VeltarSu
