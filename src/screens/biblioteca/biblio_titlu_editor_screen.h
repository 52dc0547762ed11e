#pragma once

#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"

#include <QDate>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace kit {
class GardaModificari;
class ListaCarduri;
}

// The CZU classification searched on the server: a search 350 ms after the last keystroke,
// at once on Enter or "Caută"; a tap on an entry closes with its code.
class _CzuPicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_CzuPicker)
public:
    static constexpr int kIntarziere = 350;

    _CzuPicker(ApiBiblioteca &api, QWidget *parent);

    QCoro::Task<> cauta();
    void alege(int index);
    const QList<QJsonObject> &intrari() const { return m_intrari; }
    bool ocupat() const { return m_incarca; }
    bool cautareProgramata() const { return m_timer.isActive(); }
    std::optional<QString> ales() const { return m_ales; }

private:
    void _arata();

    ApiBiblioteca &m_api;
    QLineEdit *m_camp = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QTimer m_timer;
    QList<QJsonObject> m_intrari;
    bool m_incarca = true;
    bool m_deschis = true;
    std::optional<QString> m_ales;
    biblioteca::UltimaCerere m_cerere;
};

// One title of the catalogue: its fields, kind, CZU number and visibility, and below them
// its copies. A new title gets its id at its first accepted save.
class BiblioTitluEditorScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioTitluEditorScreen)
public:
    explicit BiblioTitluEditorScreen(std::optional<int> idTitlu, QWidget *parent = nullptr);

    // The year check reads the date from here (tests set it).
    void setCeas(std::function<QDate()> ceas) { m_ceas = std::move(ceas); }

    QCoro::Task<> _init();
    std::optional<QString> _valideaza() const;
    QCoro::Task<bool> _salveazaTitlu(bool force = false);
    // "deschide", "creeaza" or empty.
    QCoro::Task<QString> _intrebaDuplicat(QJsonObject raspuns);
    QCoro::Task<> _pickCzu();

    QCoro::Task<> _adaugaExemplar();
    QCoro::Task<> _editExemplar(std::optional<QJsonObject> exemplar, bool duplicat = false);
    QCoro::Task<> _delExemplar(QJsonObject exemplar);
    QCoro::Task<> _reloadExemplare();

    std::optional<int> idTitlu() const { return m_idTitlu; }
    bool incarca() const { return m_incarca; }
    bool salveaza() const { return m_salveaza; }
    // The opening load of an existing title failed: the form is not shown.
    bool eroareIncarcare() const { return m_eroareIncarcare; }
    const QList<QJsonObject> &exemplare() const { return m_exemplare; }
    const QList<QJsonObject> &gestiuni() const { return m_gestiuni; }
    const QList<QJsonObject> &locatii() const { return m_locatii; }
    void setCamp(const QString &cheie, const QString &text);
    QString camp(const QString &cheie) const;
    biblioteca::FormularTitlu formular() const;

Q_SIGNALS:
    // "Deschide existentul": this page gives way to an editor of that title.
    void deschideExistent(int idTitlu);

private:
    void _construiesteFormular(QWidget *pagina);
    void _arataFormular(const biblioteca::FormularTitlu &f);
    void _arataAntet();
    void _arataExemplare();
    void _arataSalvare();

    ApiBiblioteca &m_api;
    std::function<QDate()> m_ceas;
    std::optional<int> m_idTitlu;
    bool m_incarca = true;
    bool m_salveaza = false;
    bool m_eroareIncarcare = false;
    QList<QJsonObject> m_exemplare;
    QList<QJsonObject> m_gestiuni;
    QList<QJsonObject> m_locatii;

    QLabel *m_titluBara = nullptr;
    QToolButton *m_fisiere = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_paginaEroare = nullptr;
    QLabel *m_textEroare = nullptr;
    QComboBox *m_tip = nullptr;
    QCheckBox *m_vizibil = nullptr;
    QMap<QString, QLineEdit *> m_campuri;
    QPlainTextEdit *m_rezumat = nullptr;
    QPushButton *m_butonSalveaza = nullptr;
    QPushButton *m_butonExemplar = nullptr;
    kit::ListaCarduri *m_listaExemplare = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
