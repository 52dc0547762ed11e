#pragma once

#include "core/api/api_diplome.h"
#include "core/overprint/overprint_layout.h"

#include <QString>

#include <functional>

// Everything in which the overprinted forms differ: the layout editor and the print screen
// are one design built from this descriptor (diplomas, professional certificates, and the
// competence certificates with a descriptor of their own).
struct OverprintKind
{
    // Server operations.
    std::function<QCoro::Task<LayoutFata>(int fata)> layoutGet;
    std::function<QCoro::Task<>(int fata, QList<JsonOrdonat> campuri)> layoutSave;
    std::function<QCoro::Task<>(int fata)> layoutReset;
    std::function<QCoro::Task<CalibrareOverprint>()> calibrareGet;
    std::function<QCoro::Task<>(CalibrareOverprint)> calibrareSet;
    std::function<QCoro::Task<QByteArray>(CererePdfOverprint)> pdfBytes;

    // Faces: how many, what each carries, and the scanned form behind the editor. A form of
    // one face shows no face choice and names nothing after its face.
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

    QString textFaraFundal;  // on the editor's white page when the scan is missing
    QString indiciuEditor;   // the editor's hint above the field list
    QString textReset;       // the reset question's text
    QString textMajuscule;   // shown while the capitals flag is on
    QString notaExport;      // under the export button; none when empty
    QString avertismentFundal; // the amber note while the background is on

    // What a field holds for the record, for the editor's value dialog.
    std::function<QString(const QJsonObject &inregistrare, const QString &camp)> valoare;
    // The record's first wrong value ("<field>: <reason>"), empty when it has none: the page is
    // neither printed nor exported while one stands.
    std::function<QString(const QJsonObject &inregistrare)> greseala;
    // The capitals flag, read once when the print screen opens.
    std::function<bool()> majuscule;

    // Export: by default into Downloads (else Documents) under a free name; with a copy, the
    // file goes to the temporary folder and is opened there, and a copy lands in the export
    // folder that the message names.
    bool exportCuCopie = false;

    // Slider ranges of the style panel.
    double pasPad = 0.5;
    overprint::Glisor glisorMarime = overprint::kGlisorMarime;
    overprint::Glisor glisorLatime = overprint::kGlisorLatime;
    overprint::Glisor glisorPas = overprint::kGlisorPas;
};

OverprintKind diplomaKind();
OverprintKind atestatKind();
// One subtype of the competence certificates ("oral_ro", "strain", "digital").
OverprintKind certLingvisticKind(const QString &subtip);
