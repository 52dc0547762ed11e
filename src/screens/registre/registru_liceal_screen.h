/*
 * Declares a list page and an editor page that add only their constructors; loading, filtering and
 * saving come from the shared base classes.
 */
#pragma once

#include "screens/registre/registru_editor_screen.h"
#include "screens/registre/registru_lista_screen.h"

// The upper-secondary register (IX to XIII), "/registru-liceal".
class RegistruLicealScreen final : public RegistruListaScreen
{
    Q_OBJECT
public:
    explicit RegistruLicealScreen(QWidget *parent = nullptr);
};

class RegistruLicealEditorScreen final : public RegistruEditorScreen
{
    Q_OBJECT
public:
    RegistruLicealEditorScreen(int id, QWidget *parent = nullptr);
};
