/*
 * Declares the dialog that looks up a school year's roster entries for one type, and the screen
 * that lists clients for a chosen type and year. Both run their longer work as QCoro tasks, so a
 * call can suspend and resume later in the window's event loop. Each keeps its rows and a loading
 * flag as members, hands them out through const accessors, and has a private _arata(). The dialog
 * has a signal, inrolat, that carries a name to whoever opened it.
 */
#pragma once

#include "core/biblioteca/biblioteca_texte.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class ApiConturi;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
namespace kit {
class ListaCarduri;
}

// The roster of a school year: search the unit's pupils or teachers and enrol one.
class DialogRosterBiblio final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogRosterBiblio)
public:
    DialogRosterBiblio(ApiBiblioteca &api, QString tip, int idAnScolar, QWidget *parent);

    QCoro::Task<> cauta();
    // The entry comes by value so the coroutine's frame owns it; a reference could dangle once the
    // task suspends.
    QCoro::Task<> inroleaza(QJsonObject intrare);
    void inchide();
    // This refers to the dialog's own list, so copy it before anything that may change the list or
    // destroy the dialog.
    const QList<QJsonObject> &rezultate() const { return m_rezultate; }
    bool ocupat() const { return m_incarca; }
    QString eroare() const { return m_eroare; }

Q_SIGNALS:
    void inrolat(const QString &nume);

private:
    void _arata();

    ApiBiblioteca &m_api;
    QString m_tip;
    int m_idAn;
    QLineEdit *m_camp = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QTimer m_timer;
    QList<QJsonObject> m_rezultate;
    bool m_incarca = false;
    bool m_cautat = false;
    bool m_deschis = true;
    QString m_eroare;
};

// The library's readers: list and search, the reader form, enrolment from the roster.
class BiblioClientiScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioClientiScreen)
public:
    struct Stare
    {
        QList<QJsonObject> clienti;
        bool incarca = false;
        QString tip;
        int idAnScolar = 0;
        QList<QJsonObject> ani;
    };
    explicit BiblioClientiScreen(QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QCoro::Task<> _initAni();
    QCoro::Task<> _load();
    static QString _anLabel(const QJsonObject &an) { return biblioteca::etichetaAn(an); }
    // Both arguments are by value, to stay valid across suspensions.
    QCoro::Task<> _edit(std::optional<QJsonObject> client, QString tip);
    QCoro::Task<> _adaugaChooser();
    QCoro::Task<> _dinCatalog(QString tip);
    void alegeAn(int index);
    void alegeTip(int index);

private:
    void _arata();
    void _arataAni();

    ApiBiblioteca &m_api;
    ApiConturi &m_conturi;
    Stare m_stare;
    QWidget *m_randAn = nullptr;
    QComboBox *m_ani = nullptr;
    QLineEdit *m_cautare = nullptr;
    QComboBox *m_tip = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QTimer m_timer;
    biblioteca::UltimaCerere m_cerere;
};
