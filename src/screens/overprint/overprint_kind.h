#pragma once

#include "core/api/api_diplome.h"

#include <QString>

#include <functional>

// Everything in which the overprinted forms differ: the layout editor and the print screen
// are one design built from this descriptor (diplomas, professional certificates, and the
// competence certificates with a descriptor of their own).
struct OverprintKind
{
    // Server operations.
    std::function<QCoro::Task<LayoutFata>(int fata)> layoutGet;
    std::function<QCoro::Task<>(int fata, QList<QJsonObject> campuri)> layoutSave;
    std::function<QCoro::Task<>(int fata)> layoutReset;
    std::function<QCoro::Task<CalibrareOverprint>()> calibrareGet;
    std::function<QCoro::Task<>(CalibrareOverprint)> calibrareSet;
    std::function<QCoro::Task<QByteArray>(CererePdfOverprint)> pdfBytes;

    // Faces: how many, what each carries, and the scanned form behind the editor.
    int fete = 2;
    std::function<QString(int fata)> descriereFata;
    std::function<QString(int fata)> imagineFata; // a resource or file path

    // Texts.
    QString titluTiparire;   // followed by the record's names
    QString titluEditor;
    QString prefixJob;       // followed by the face number
    QString prefixExport;
    QString implicitExport;  // the export's name when the record has none
    QString indiciuEroare;   // under a preview failure

    // Slider ranges of the style panel.
    double pasPad = 0.5;
};

OverprintKind diplomaKind();
OverprintKind atestatKind();
