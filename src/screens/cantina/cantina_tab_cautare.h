#pragma once

#include "screens/cantina/cantina_ui.h"

#include <QString>

#include <functional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace cantina_ui {

// A list searched by its text and filtered by kind (empty: every kind). The text goes 350 ms
// after the last keystroke, a kind at once; each load asks with the present text and kind.
class TabCautareTip : public TabRanduri
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabCautareTip)
public:
    explicit TabCautareTip(QWidget *parent = nullptr);

    bool cautareInAsteptare() const { return m_pauza->inAsteptare(); }

    virtual QCoro::Task<> _load() = 0;
    void _onSearch(const QString &text);
    void _setTip(const QString &tip);

protected:
    // The rows of `cerere(text, kind)`; `redraw` runs once they are in.
    template<typename Cerere>
    QCoro::Task<> incarcaCautat(Cerere cerere, std::function<void()> redraw)
    {
        return incarcaCautatIn(m_stare.randuri, std::move(cerere), std::move(redraw));
    }
    // The same into `lista` (see `incarcaIn`).
    template<typename Lista, typename Cerere>
    QCoro::Task<> incarcaCautatIn(Lista &lista, Cerere cerere, std::function<void()> redraw)
    {
        auto cuFiltre = [cerere = std::move(cerere), q = m_textCautat, tip = m_tipAles]() mutable {
            return cerere(std::move(q), std::move(tip));
        };
        return incarcaIn(lista, std::move(cuFiltre), std::move(redraw));
    }

private:
    PauzaCautare *m_pauza = nullptr;
    QString m_textCautat;
    QString m_tipAles;
};

} // namespace cantina_ui
