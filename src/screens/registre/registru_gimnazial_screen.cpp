#include "screens/registre/registru_gimnazial_screen.h"

#include "screens/registre/registru_nivel_ecran.h"

RegistruGimnazialScreen::RegistruGimnazialScreen(QWidget *parent)
    : RegistruListaScreen(NivelRegistruEcran::gimnazial(), parent)
{
}

RegistruGimnazialEditorScreen::RegistruGimnazialEditorScreen(int id, QWidget *parent)
    : RegistruEditorScreen(NivelRegistruEcran::gimnazial(), id, parent)
{
}
