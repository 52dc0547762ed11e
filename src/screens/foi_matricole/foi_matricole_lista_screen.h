#pragma once

#include "core/foi_matricole/fm_lista_notifier.h"
#include "widgets/lista_carduri.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class EcranApelant;
class FmDocumenteModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

// The secretariat's list of transcripts and certificates of studies, one level a page at
// a time. Its data lives in its own list holder, so opening the list anew starts again at
// gim, page 1; the screen keeps only the text of its search field.
class FoiMatricoleListaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoiMatricoleListaScreen)
public:
    explicit FoiMatricoleListaScreen(QWidget *parent = nullptr);
    ~FoiMatricoleListaScreen() override;

    FmListaNotifier &lista() { return *m_lista; }

    // Seams: where pushed paths go (the router by default) and how a generated PDF is
    // opened (the default application by default).
    void setNavigare(std::function<void(const QString &)> navigare) { m_navigare = std::move(navigare); }
    void setEcranApelant(std::unique_ptr<EcranApelant> ecran);

private:
    QWidget *_chipuri();
    QWidget *_bara();
    QWidget *_pager();
    void _redeseneaza(const FmListaState &s);
    // A row's button pressed: on the row as read, at the level it was read at.
    void _apasat(int rand, const QString &cheie);
    QCoro::Task<> _sterge(DocumentMaster rand, NivelFM nivel);
    QCoro::Task<> _pdfCombinat(qint64 cnp);
    QCoro::Task<> _adaugaDocument();

    std::unique_ptr<FmListaNotifier> m_lista;
    std::unique_ptr<EcranApelant> m_ecran;
    std::function<void(const QString &)> m_navigare;
    FmDocumenteModel *m_model = nullptr;
    NivelFM m_nivelRanduri;
    QList<kit::ActiuneRand> m_butoaneRand;

    // The level and kind the chips show.
    std::optional<std::pair<NivelFM, std::optional<QString>>> m_chipuriAlese;
    QList<QPushButton *> m_chipuriNivel;
    QList<QPushButton *> m_chipuriTip;
    QLineEdit *m_cautare = nullptr;
    QPushButton *m_adauga = nullptr;
    QLabel *m_eroare = nullptr;
    QStackedWidget *m_continut = nullptr;
    QLabel *m_textGol = nullptr;
    QLabel *m_indiciuGol = nullptr;
    QTableView *m_tabel = nullptr;
    QWidget *m_pager = nullptr;
    QLabel *m_interval = nullptr;
    QLabel *m_pagina = nullptr;
    QToolButton *m_prima = nullptr;
    QToolButton *m_anterioara = nullptr;
    QToolButton *m_urmatoare = nullptr;
    QToolButton *m_ultima = nullptr;
};
