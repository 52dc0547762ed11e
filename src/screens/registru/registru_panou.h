/*
 * Declares the register's page: a table model that holds one page of entries, and a panel that
 * pages, searches and filters them. In the panel, incarca, nou and deschide are plain entry points
 * paired with coroutines of the same name after an underscore. Those coroutines take their
 * arguments by value, and the panel keeps the paging, filter and error state between calls.
 */
#pragma once

#include "core/registru/registru_formate.h"
#include "models/registru_modele.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class MesajRegistru;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class RegistruSesiune;

// One page of a register's entries as the twelve columns of the table.
class RegistruDocumenteModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RegistruDocumenteModel(QObject *parent = nullptr);

    static constexpr int kColoane = 12;
    // Taken by value, so a caller that is done with its list can move it in.
    void setDocumente(QList<DocumentRegistru> documente);
    // Refers to the model's own list, so copy an entry that must outlive the next setDocumente.
    const QList<DocumentRegistru> &documente() const { return m_documente; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    static int latime(int coloana);

private:
    QString _text(const DocumentRegistru &d, int coloana) const;

    // Has to change together with m_texte, or the cells' texts would belong to other entries.
    QList<DocumentRegistru> m_documente;
    // The cells' texts, made once per page read rather than at every paint.
    QList<QStringList> m_texte;
    QFont m_bold;
    QIcon m_atasat;
};

// The chosen year's register: year, search, filters, the next number, the table, paging
// and the buttons that start an entry or reserve numbers.
class _PanouRegistru final : public QWidget
{
    Q_OBJECT
public:
    explicit _PanouRegistru(RegistruSesiune &sesiune, QWidget *parent = nullptr);
    ~_PanouRegistru() override;

    static constexpr int kIntarziereCautare = 450; // ms after the last keystroke

    int pagina() const { return m_pagina; }
    int total() const { return m_total; }
    bool seIncarca() const { return m_seIncarca; }
    const QString &filtru() const { return m_filtru; }
    RegistruDocumenteModel *model() const { return m_model; }
    void alegeFiltru(const QString &cheie);
    void incarca(int pagina = 1);
    // With the default nullopt there is no source entry to start from.
    void nou(const AnRegistru &an, std::optional<DocumentRegistru> sursa = std::nullopt);
    // The entry's detail; "Duplică" there starts a new entry from it.
    void deschide(const DocumentRegistru &document);

private:
    // Arguments are copied into the coroutine's frame; a reference could dangle once the caller
    // has returned and the work is still suspended.
    QCoro::Task<void> _incarca(int pagina);
    QCoro::Task<void> _nou(AnRegistru an, std::optional<DocumentRegistru> sursa);
    QCoro::Task<void> _deschide(DocumentRegistru rand);
    void _laSchimbareSesiune();
    void _laCautare();
    void _redraw();
    void _potrivesteRanduri();
    void _redrawAni();
    void _redrawFiltre();

    // Held by reference, so the session must outlive the panel.
    RegistruSesiune &m_sesiune;
    registru::DeclansatorRegistru m_declansator;
    int m_total = 0;
    // Pages count from 1, as the default argument of incarca does.
    int m_pagina = 1;
    int m_nrNou = 0;
    // Holds a key of the kind alegeFiltru receives.
    QString m_filtru = QStringLiteral("toate");
    bool m_seIncarca = false;
    // Being optional, it tells "no error" apart from an error whose text is empty.
    std::optional<QString> m_eroare;

    QStackedWidget *m_stari = nullptr;
    QLabel *m_faraAn = nullptr;
    QComboBox *m_ani = nullptr;
    QLineEdit *m_cauta = nullptr;
    QToolButton *m_stergeCautare = nullptr;
    QWidget *m_filtre = nullptr;
    QLabel *m_linie = nullptr;
    QPushButton *m_printeaza = nullptr;
    QPushButton *m_rezerva = nullptr;
    QPushButton *m_nou = nullptr;
    MesajRegistru *m_mesaj = nullptr;
    QStackedWidget *m_corp = nullptr;
    QTableView *m_tabel = nullptr;
    QLabel *m_gol = nullptr;
    QWidget *m_inelCorp = nullptr;
    QWidget *m_inelPagina = nullptr;
    QLabel *m_paginaText = nullptr;
    QToolButton *m_inapoi = nullptr;
    QToolButton *m_inainte = nullptr;
    QTimer *m_intarziere = nullptr;
    RegistruDocumenteModel *m_model = nullptr;
};
