#pragma once

#include "models/contracte_models.h"

#include <functional>

class QWidget;

// The page a letter's or minutes' row opens; `inchide` closes it with true once its edit
// form saved the record.
QWidget *paginaDetaliuAdresa(const Adresa &adresa, std::function<void()> inchide, QWidget *parent);
QWidget *paginaDetaliuPv(const ProcesVerbal &pv, std::function<void()> inchide, QWidget *parent);
