#pragma once

#include "models/contracte_models.h"

class QWidget;

// The page a letter's or minutes' row opens (pending until their detail screens exist).
QWidget *paginaDetaliuAdresa(const Adresa &adresa, QWidget *parent);
QWidget *paginaDetaliuPv(const ProcesVerbal &pv, QWidget *parent);
