#pragma once

#include "core/foi_matricole/editor_fm.h"
#include "core/foi_matricole/fm_familii.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class EcranApelant;
class GrilaDisciplineFm;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
namespace kit {
class SelectorData;
class GardaModificari;
class TextCrescator;
} // namespace kit

// One stored transcript or certificate of studies of one pupil: the header, the school
// years and the discipline grid edited in an editable copy (`editor()`), saved with three
// calls and printed, unsaved edits included.
class FoaieMatricolaEditorScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoaieMatricolaEditorScreen)
public:
    FoaieMatricolaEditorScreen(int id, NivelFM nivel, bool pdfImediat, bool cuXIII, QWidget *parent = nullptr);
    ~FoaieMatricolaEditorScreen() override;

    const EditorFm &editor() const { return m_ed; }
    bool umplut() const { return !m_trebuieUmplut; }
    bool seSalveaza() const { return m_seSalveaza; }
    GrilaDisciplineFm *grila() const { return m_grila; }

    // Seams: where "Înapoi la listă" goes and what is pushed (the router by default), and
    // how a generated PDF is opened (the default application by default).
    void setNavigare(std::function<void(const QString &)> go, std::function<void(const QString &)> push);
    void setEcranApelant(std::unique_ptr<EcranApelant> ecran);

    // True when all three calls went through; a wrong average stops it before any call.
    QCoro::Task<bool> salveaza();
    QCoro::Task<> genereazaPdf(bool cuXIII = true);

private:
    // Where the focus stood, so that it comes back after the rows are drawn anew: the widget
    // itself while it lives, else its place in the grid or the school-year table.
    struct LocFocus
    {
        QPointer<QWidget> widget;
        std::optional<std::pair<int, int>> celulaGrila;
        QString numePag1;
    };
    LocFocus _locFocus() const;
    void _puneFocus(const LocFocus &loc);
    // Names the first wrong average and puts the focus in it; true when there was one.
    bool _opresteLaGreseala();
    void _stergeRandPag1(int pozitie);

    void _arata(const StareAsync<DocumentComplet> &s);
    void _umple();
    QWidget *_buildContinut();
    QWidget *_buildHeader();
    QWidget *_buildSectiuneMaster();
    QWidget *_buildSectiunePag1();
    QWidget *_buildFooter();
    void _actualizeazaHeader();
    void _valoriMaster();
    void _redeseneazaPag1();
    void _stareSalvare(bool seSalveaza);
    void _snack(const QString &text, const QColor &culoare);
    void _pornestePdfImediat();

    int m_id;
    NivelFM m_nivel;
    bool m_pdfImediat;
    bool m_cuXIII;
    EditorFm m_ed;
    std::shared_ptr<DocumentCompletHolder> m_doc;
    std::unique_ptr<EcranApelant> m_ecran;
    std::function<void(const QString &)> m_go;
    std::function<void(const QString &)> m_push;

    bool m_seSalveaza = false;
    bool m_pdfAutoPornit = false;
    bool m_trebuieUmplut = true;
    bool m_umplereProgramata = false;

    QStackedWidget *m_pagini = nullptr;
    QLabel *m_eroare = nullptr;
    QWidget *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    QLabel *m_numeHeader = nullptr;
    QLabel *m_detaliiHeader = nullptr;
    QMap<QString, QWidget *> m_campuri; // by wire key
    QLineEdit *m_nrRegistru = nullptr;
    kit::SelectorData *m_dataRegistru = nullptr;
    QComboBox *m_tipDoc = nullptr;
    QWidget *m_pag1Nota = nullptr;
    QWidget *m_pag1Derulare = nullptr;
    QGridLayout *m_pag1Grila = nullptr;
    QWidget *m_pag1Tabel = nullptr;
    QLabel *m_pag1Numar = nullptr;
    GrilaDisciplineFm *m_grila = nullptr;
    QWidget *m_footer = nullptr;
    QList<QPushButton *> m_butoaneFooter;
    QPushButton *m_salveaza = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
