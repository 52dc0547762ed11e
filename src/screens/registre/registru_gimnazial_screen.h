#pragma once

#include "screens/registre/registru_editor_screen.h"
#include "screens/registre/registru_lista_screen.h"

// The primary and lower-secondary register (preparatory class to VIII), "/registru-gimnazial".
class RegistruGimnazialScreen final : public RegistruListaScreen
{
    Q_OBJECT
public:
    explicit RegistruGimnazialScreen(QWidget *parent = nullptr);
};

class RegistruGimnazialEditorScreen final : public RegistruEditorScreen
{
    Q_OBJECT
public:
    RegistruGimnazialEditorScreen(int id, QWidget *parent = nullptr);
};
