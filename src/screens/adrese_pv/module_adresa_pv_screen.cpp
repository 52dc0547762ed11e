/*
 * Sets up two module-library screens that differ only in the service their library is built on and
 * in their Romanian texts. Each constructor turns its service into a library for the ModuleScreen
 * base, and neither class adds behaviour of its own.
 */
#include "screens/adrese_pv/module_adresa_pv_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"

using namespace Qt::StringLiterals;

ModuleAdresaScreen::ModuleAdresaScreen(QWidget *parent)
    : ModuleScreen(BibliotecaModule::aServiciului<contracte::AdreseService>(
                       u"Niciun modul adresă"_s, u"Modul adresă nou"_s, u"Editează modul adresă"_s,
                       u"Șterge modul adresă"_s),
                   parent)
{
    // The object name is what findChild and style-sheet selectors match.
    setObjectName(u"moduleAdresaScreen"_s);
}

ModuleAdresaScreen::~ModuleAdresaScreen() = default;

ModulePvScreen::ModulePvScreen(QWidget *parent)
    : ModuleScreen(BibliotecaModule::aServiciului<contracte::ProceseVerbaleService>(
                       u"Niciun modul PV"_s, u"Modul PV nou"_s, u"Editează modul PV"_s, u"Șterge modul PV"_s),
                   parent)
{
    setObjectName(u"modulePvScreen"_s);
}

ModulePvScreen::~ModulePvScreen() = default;
