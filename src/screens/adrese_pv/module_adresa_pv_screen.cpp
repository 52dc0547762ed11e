#include "screens/adrese_pv/module_adresa_pv_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"

using namespace Qt::StringLiterals;

ModuleAdresaScreen::ModuleAdresaScreen(QWidget *parent)
    : ModuleScreen({u"Niciun modul adresă"_s, u"Modul adresă nou"_s, u"Editează modul adresă"_s, u"Șterge modul adresă"_s,
                    &contracte::AdreseService::getModule, &contracte::AdreseService::addModul,
                    &contracte::AdreseService::updateModul, &contracte::AdreseService::deleteModul},
                   parent)
{
    setObjectName(u"moduleAdresaScreen"_s);
}

ModuleAdresaScreen::~ModuleAdresaScreen() = default;

ModulePvScreen::ModulePvScreen(QWidget *parent)
    : ModuleScreen({u"Niciun modul PV"_s, u"Modul PV nou"_s, u"Editează modul PV"_s, u"Șterge modul PV"_s,
                    &contracte::ProceseVerbaleService::getModule, &contracte::ProceseVerbaleService::addModul,
                    &contracte::ProceseVerbaleService::updateModul, &contracte::ProceseVerbaleService::deleteModul},
                   parent)
{
    setObjectName(u"modulePvScreen"_s);
}

ModulePvScreen::~ModulePvScreen() = default;
