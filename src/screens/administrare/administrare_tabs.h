#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include "screens/administrare/administrare_ui.h"
#include "widgets/loc_focus.h"

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}

// What the screen hands to a class-bound tab.
struct ContextTab
{
    int idAn = 0;
    std::optional<int> idClasa;
    QString numeClasa;
};

// A tab of the catalogue-administration screen: made anew each time it is shown, it loads
// once and shows its messages over itself while it lives.
class TabAdmin : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabAdmin)
public:
    explicit TabAdmin(ContextTab context, QWidget *parent);

    const ContextTab &context() const { return m_context; }
    void _snack(const QString &text, const QColor &fond);

Q_SIGNALS:
    // Tests wait on these.
    void incarcat();
    void mesaj(const QString &text);

protected:
    // The class's pupils into `elevi`, `loading` on while they come, `redraw` before and after;
    // none after the red message when the read fails. "incarcat" at the end.
    QCoro::Task<> _incarcaElevii(bool &loading, QList<QJsonObject> &elevi, std::function<void()> redraw);
    // Replaces the tab's content; a page marked kept (`_pastreaza`) is hidden, not dropped.
    void _arata(QWidget *continut);
    void _pastreaza(QWidget *pagina);
    // Without a class, the page asking for one (`faraClasa`); while `loading`, the loading
    // page. Answers whether it showed one of them.
    bool _aratFaraDate(const QString &faraClasa, bool loading);

    ContextTab m_context;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
    QWidget *m_pastrat = nullptr;
};

// "Blocaj elevi": every pupil's lock, one by one or the whole class at once.
class TabBlocaj final : public TabAdmin
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBlocaj)
public:
    struct Stare
    {
        QList<QJsonObject> elevi;
        bool loading = false;
        bool busy = false;
    };

    TabBlocaj(ContextTab context, QWidget *parent);
    const Stare &stare() const { return m_stare; }
    kit::ListaCarduri *lista() const { return m_pagina.lista; }

    QCoro::Task<> _load();
    // The switch of the pupil with this id was flipped to `blocat`.
    QCoro::Task<> _toggleElev(int idElev, bool blocat);
    QCoro::Task<> _toggleClasa(bool blocat);

private:
    void _redraw();
    void _scrie(int idElev, bool blocat);
    QWidget *_paginaLista();

    Stare m_stare;
    admin_ui::PaginaLista m_pagina;
    QLabel *m_antet = nullptr;
    QPushButton *m_blocheaza = nullptr;
    QPushButton *m_deblocheaza = nullptr;
};

// "Date personale": the pupils' notification state and the personal-data dialog.
class TabDatePersonale final : public TabAdmin
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabDatePersonale)
public:
    struct Stare
    {
        QList<QJsonObject> elevi;
        bool loading = false;
    };

    TabDatePersonale(ContextTab context, QWidget *parent);
    const Stare &stare() const { return m_stare; }
    kit::ListaCarduri *lista() const { return m_lista; }

    QCoro::Task<> _load();
    QCoro::Task<> _editeaza(QJsonObject elev);

private:
    void _redraw();

    Stare m_stare;
    kit::ListaCarduri *m_lista = nullptr;
};

// The dialog of one pupil's identity, parents' notifications and account. It saves itself;
// the tab reloads when it closes, however it closed.
class DialogDatePersonale final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogDatePersonale)
public:
    DialogDatePersonale(int idElev, const QJsonObject &inregistrare, QWidget *parent);

    QLineEdit *camp(const QString &cheie) const;
    QCheckBox *comutatorInformari() const { return m_informari; }
    QPushButton *reseteaza() const { return m_reseteaza; }
    QString eroare() const;
    bool busy() const { return m_busy; }

    QCoro::Task<> salveaza();
    QCoro::Task<> reseteazaParola();
    // Nothing closes it while a save or a reset is under way.
    void reject() override
    {
        if (!m_busy)
            QDialog::reject();
    }

Q_SIGNALS:
    // The reset's green message, for the tab that opened the dialog.
    void mesaj(const QString &text);
    void terminat();

private:
    void _arata();
    void _seteazaEroare(const QString &text);

    int m_id;
    bool m_areCont;
    bool m_areCorespondenta;
    bool m_informariPornite;
    bool m_busy = false;
    QString m_eroare;
    QList<std::pair<QString, QLineEdit *>> m_campuri;
    QCheckBox *m_informari = nullptr;
    QLabel *m_notaInformari = nullptr;
    QPushButton *m_reseteaza = nullptr;
    QPushButton *m_inchide = nullptr;
    QPushButton *m_salveaza = nullptr;
    QLabel *m_eroareLabel = nullptr;
};

// "Restricții absențe": the unit's rule for editing absences.
class TabRestrictii final : public TabAdmin
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabRestrictii)
public:
    struct Stare
    {
        std::optional<bool> oricand;   // none until read
        bool busy = false;
    };

    explicit TabRestrictii(QWidget *parent);
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load();
    QCoro::Task<> _set(bool oricand);

private:
    void _redraw();
    void _construieste();

    Stare m_stare;
    QWidget *m_pagina = nullptr;
    QLabel *m_lacat = nullptr;
    QLabel *m_titlu = nullptr;
    QLabel *m_descriere = nullptr;
    QCheckBox *m_comutator = nullptr;
    kit::LocFocus m_focus;
};
