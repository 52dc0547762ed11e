/*
 * Connects the shared list and editor screens to the gimnazial() description and gives the list
 * the function that creates the matching editor for an id.
 */
#include "screens/registre/registru_gimnazial_screen.h"

#include "screens/registre/registru_nivel_ecran.h"

RegistruGimnazialScreen::RegistruGimnazialScreen(QWidget *parent)
    : RegistruListaScreen(
          NivelRegistruEcran::gimnazial(),
          [](int id, QWidget *parent) -> QWidget * { return new RegistruGimnazialEditorScreen(id, parent); }, parent)
{
}

RegistruGimnazialEditorScreen::RegistruGimnazialEditorScreen(int id, QWidget *parent)
    : RegistruEditorScreen(NivelRegistruEcran::gimnazial(), id, parent)
{
}
