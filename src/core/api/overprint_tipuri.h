#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>

// The school's print calibration of one kind of overprinted form: the shift of the
// printed texts on each face, in millimetres (+ right / + down).
struct CalibrareOverprint
{
    double ox1 = 0;
    double oy1 = 0;
    double ox2 = 0;
    double oy2 = 0;

    bool operator==(const CalibrareOverprint &) const = default;
};

// One face of one document as the server's PDF script renders it.
struct CererePdfOverprint
{
    int id = 0;
    int fata = 1;
    double ox = 0;
    double oy = 0;
    bool fundal = false;    // the scanned form behind the texts (test prints)
    bool caroiaj = false;   // the 10 mm grid
    bool majuscule = false; // every text in capitals
};

// A school year's documents of one kind and the exam sessions the server knows.
struct ListaOverprint
{
    QList<QJsonObject> inregistrari;
    QStringList sesiuni;
};

// The data common to a school year's documents, and the keys the server offers for it.
struct DateComuneOverprint
{
    QJsonObject date;
    QStringList campuri;
};

// The layout of one face: the fields that can be placed and the fields placed.
struct LayoutFata
{
    QList<QJsonObject> tipuri;
    QList<QJsonObject> instante;
};
