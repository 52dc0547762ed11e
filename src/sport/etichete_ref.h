#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

// The tenant wording as a screen reads it. The first read subscribes the screen to
// `etichetePod()`: from then on every change of the wording calls `redeseneaza`, for as long
// as the screen lives. A screen keeps one as a member and reads through it while it builds.
//
//     m_etichete(this, [this] { _redraw(); })
//     ...
//     m_titlu->setText(m_etichete.tc(u"elev.pl"_s));
class EticheteRef
{
public:
    EticheteRef(QObject *ecran, std::function<void()> redeseneaza);
    ~EticheteRef();
    EticheteRef(const EticheteRef &) = delete;
    EticheteRef &operator=(const EticheteRef &) = delete;

    QString t(const QString &cheie) const;
    QString tc(const QString &cheie) const;
    bool eSportiv() const;

    bool abonat() const { return static_cast<bool>(m_abonare); }

private:
    void _aboneaza() const;

    QPointer<QObject> m_ecran;
    std::function<void()> m_redeseneaza;
    mutable QMetaObject::Connection m_abonare;
};
