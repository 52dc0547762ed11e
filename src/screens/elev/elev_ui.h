#pragma once

#include "foundation/api_errors.h"
#include "screens/diriginte/diriginte_ui.h"
#include "widgets/tema.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class CardPliabil;
}

// What the pupil's screens share: the tab frame (loading once when first shown, the error
// view with "Reîncearcă", F5), round badges, folding cards, and the white tab strip.
namespace elev_ui {

inline const QColor kPortocaliu{0xF5, 0x7C, 0x00};
inline const QColor kPortocaliuInchis{0xE6, 0x51, 0x00};
inline const QColor kVerde{0x2E, 0x7D, 0x32};
inline const QColor kRosu{0xC6, 0x28, 0x28};
inline const QColor kGri{0x75, 0x75, 0x75};

// A tab of the pupil's screens: it loads the first time it is shown, then keeps its page
// until "Reîncearcă", its refresh button or F5 loads it again.
class TabElev : public diriginte_ui::TabDiriginte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabElev)
public:
    explicit TabElev(QWidget *parent = nullptr);
    bool seIncarcaAcum() const { return seIncarca(); }
    // Whether its page offers a reload now (its list shown, not the loading or error page).
    bool reincarcabil() const;

Q_SIGNALS:
    void reincarcabilSchimbat();

protected:
    // The content page, offering the screen bar's refresh when `cuReincarcare`; the tab fills the list.
    QVBoxLayout *paginaLista(bool cuReincarcare);
    // A centred icon and line (the empty states).
    void paginaGoala(const QString &icon, const QColor &culoare, const QString &text, const QString &subtitlu = {},
                     bool cuReincarcare = false);

    // One read of the tab, kept in `stare` (its `loading` and `eroare`): a failure shows the
    // error view. Gives the value to show, or none when the read failed, a newer load began or
    // the tab is gone (then the caller must not touch the tab). `apel` is the caller's local
    // task, taken by reference: a task passed by value inside `co_await` is a temporary, which
    // GCC 12 destroys twice.
    template <typename Stare, typename T>
    QCoro::Task<std::optional<T>> citeste(Stare &stare, QCoro::Task<T> &apel)
    {
        const quint64 cerere = incepeIncarcarea();
        stare.loading = true;
        stare.eroare.reset();
        QPointer<TabElev> self(this);
        std::optional<T> valoare;
        std::optional<QString> eroare;
        try {
            valoare = co_await std::move(apel);
        } catch (const std::exception &e) {
            eroare = mesajEroare(e);
        }
        if (!self || !esteCurenta(cerere))
            co_return std::nullopt;
        stare.loading = false;
        if (eroare) {
            stare.eroare = eroare;
            arataEroare(*eroare);
            co_return std::nullopt;
        }
        co_return valoare;
    }

private:
    bool m_reincarcabil = false;
};

// A round badge with a text in white bold.
QLabel *insignaText(const QString &text, const QColor &fond, QWidget *parent, int marime = 40);
QLabel *textElev(const QString &text, QWidget *parent, int puncte = 0, bool bold = false, const QString &culoare = {});

// The kit's folding card with a badge before its title; `umple` fills the body's column the
// first time the card opens, so that a folded card costs only its header.
kit::CardPliabil *cardPliabil(QWidget *insigna, const QString &titlu, const QString &subtitlu,
                              std::function<void(QVBoxLayout *corp, QWidget *parinte)> umple, QWidget *parent);

// A horizontal rule.
QFrame *linie(QWidget *parent);
// A chip of text in a tint with a border.
QLabel *chip(const QString &text, kit::Ton ton, bool bold, QWidget *parent);
// The tab strip of a pupil screen on the primary blue: white labels and marker, others at 70 %.
QTabWidget *taburiElev(QWidget *parent);
// The refresh on a screen's bar (`rand`) for its tabs: it reloads the tab shown, and shows
// only while that tab offers a reload. Call once the tabs are in.
QToolButton *reincarcareTaburi(QTabWidget *taburi, QWidget *bara, QHBoxLayout *rand, int loc);


} // namespace elev_ui
