/*
 * Connects the shared list and editor screens to the liceal() description and gives the list the
 * function that creates its editor.
 */
#include "screens/registre/registru_liceal_screen.h"

#include "screens/registre/registru_nivel_ecran.h"

RegistruLicealScreen::RegistruLicealScreen(QWidget *parent)
    : RegistruListaScreen(
          NivelRegistruEcran::liceal(),
          [](int id, QWidget *parent) -> QWidget * { return new RegistruLicealEditorScreen(id, parent); }, parent)
{
}

RegistruLicealEditorScreen::RegistruLicealEditorScreen(int id, QWidget *parent)
    : RegistruEditorScreen(NivelRegistruEcran::liceal(), id, parent)
{
}
