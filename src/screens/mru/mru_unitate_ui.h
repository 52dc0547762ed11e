#pragma once

#include "screens/mru/mru_ui.h"
#include "widgets/loc_focus.h"

#include <QJsonObject>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QFrame;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;
namespace kit {
class GardaModificari;
}
namespace mru_formular {
class Camp;
}

// The pieces the unit register's tabs share.
namespace mru_unitate_ui {

// The reply to a tab's newest request (`cerere`, already counted). `nou` false: the tab is gone
// or a newer request went out, nothing more to do. Otherwise the loading is over, and a failure
// leaves `date` empty with its message in `eroare`.
struct Raspuns
{
    bool nou = false;
    std::optional<QJsonObject> date;
};
QCoro::Task<Raspuns> raspunsNou(QWidget *tab, const int &cerere, bool &incarcare, std::optional<QString> &eroare,
                                std::function<QCoro::Task<QJsonObject>()> cere);

// A tab that loads its data the first time it is shown and keeps it while the user visits
// the other tabs.
class TabUnitate : public QWidget
{
    Q_DISABLE_COPY_MOVE(TabUnitate)
public:
    using QWidget::QWidget;
    ~TabUnitate() override;
    virtual QCoro::Task<> incarca() = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_pornit = false;
};

// A register tab that is a form over one record: a field for each of the record's keys, in
// their order (the tab may leave one empty and build it later).
class TabFormular : public TabUnitate
{
    Q_DISABLE_COPY_MOVE(TabFormular)
public:
    ~TabFormular() override;
    mru_formular::Camp *camp(const QString &cheie) const;
    virtual QCoro::Task<> salveaza() = 0;
    // The tab's unsaved edits, against what it last loaded or saved.
    kit::GardaModificari *garda() const { return m_garda; }

protected:
    TabFormular(const QStringList &chei, QWidget *parent);
    // Once the tab built its fields: leaving it with edits asks, and "Salvează" there runs the
    // tab's own save.
    void _pazeste();

    QStringList _texte() const;
    // The data of the tab's newest load; none when the tab went, a newer load went out, or the
    // load failed (its message in `eroare`, the tab redrawn).
    QCoro::Task<std::optional<QJsonObject>> _citeste(bool &incarcare, std::optional<QString> &eroare,
                                                     std::function<QCoro::Task<QJsonObject>()> cere);
    // The tab's save, asked for once the tab shows it busy (`ocupat`): false when the tab went or
    // the save failed (its message in `eroare`, the tab redrawn); true when it went through, its
    // reply in `*raspuns` when one is asked for, `ocupat` cleared and the tab not yet redrawn.
    template<typename T>
    QCoro::Task<bool> _salveaza(bool &ocupat, std::optional<QString> &eroare, std::function<QCoro::Task<T>()> cere,
                                T *raspuns = nullptr)
    {
        QPointer<TabFormular> eu(this);
        ocupat = true;
        eroare.reset();
        _redeseneaza();
        auto salvare = mru_ui::esecCerere(cere(), raspuns);
        const std::optional<QString> esec = co_await std::move(salvare);
        if (!eu)
            co_return false;
        ocupat = false;
        if (esec) {
            eroare = esec;
            _redeseneaza();
            co_return false;
        }
        co_return true;
    }
    // Draws the tab anew, the user's place kept (never on a destructive button).
    void _redeseneaza();
    virtual void _deseneaza() = 0;
    // A save or a change runs: its buttons are disabled meanwhile.
    virtual bool _ocupat() const = 0;

    const QStringList &m_chei;
    QList<mru_formular::Camp *> m_campuri;
    kit::GardaModificari *m_garda = nullptr;

private:
    int m_cerere = 0;
    kit::LocFocus m_loc;
};

// A form tab's faces: the loading page (0) and the page (1) with the scrolling form, a
// divider and the bottom bar.
struct PaginaFormular
{
    QStackedWidget *stiva;
    QWidget *formular;
    QVBoxLayout *campuri;
    QVBoxLayout *jos;
};
PaginaFormular paginaFormular(QWidget *tab, const QString &numeFormular);

// Fields side by side, 10 pixels apart, sharing the width by their stretch factors.
QHBoxLayout *alaturi(std::initializer_list<std::pair<QWidget *, int>> campuri);

// A box with corners of radius 8 on `fond`; with a text, the text inside it.
QFrame *cutie(const QString &nume, const QString &fond, QWidget *parent);
QFrame *cutieText(const QString &nume, const QString &fond, const QString &text, const QString &stilText,
                  QWidget *parent);

} // namespace mru_unitate_ui
