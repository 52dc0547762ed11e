#pragma once

#include "screens/contracte/module_screen.h"

// The dashboard's "Module adrese": the letters' own module library.
class ModuleAdresaScreen final : public ModuleScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModuleAdresaScreen)
public:
    explicit ModuleAdresaScreen(QWidget *parent = nullptr);
    ~ModuleAdresaScreen() override;
};

// The dashboard's "Module PV": the minutes' own module library.
class ModulePvScreen final : public ModuleScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModulePvScreen)
public:
    explicit ModulePvScreen(QWidget *parent = nullptr);
    ~ModulePvScreen() override;
};
