#pragma once

// What the two register lists and their editors show differently: colours, texts, the
// editor's sections. The server operations and the row rules live in NivelRegistru.

#include "core/registre/registru_nivel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct CampEditorRegistru
{
    const char16_t *cheie;
    const char16_t *eticheta;
};

struct SectiuneEditorRegistru
{
    QString titlu;
    QList<CampEditorRegistru> campuri;
};

struct NivelEditorEcran
{
    QList<SectiuneEditorRegistru> sectiuni;
    QStringList antetClase;
    int latimeAntet = 66;
    int latimeCamp = 62;
    QString titluSituatie;
    QString butonAduce;
    QString nota;
    QString tabelGol;
    QString confirmareInlocuire;
    QString mesajAdus; // followed by N and " rânduri."
    QColor bara;
    QColor titluri;
};

struct NivelRegistruEcran
{
    const NivelRegistru &nivel;
    QString titlu;
    QColor culoare;
    QColor fundalAntet;
    QColor fundalCerc;
    QString explicatie;
    QStringList tooltipGeneratie;
    QStringList tooltipAnStudiu;
    QString textGol;
    QString stergeText; // after "nume prenume (cnp"
    QString mesajFaraGeneratie;
    QString titluDialogBorderou;
    const NivelEditorEcran &editorEcran;

    static const NivelRegistruEcran &gimnazial();
    static const NivelRegistruEcran &liceal();
};
