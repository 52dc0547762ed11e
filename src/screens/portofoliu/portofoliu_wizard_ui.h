#pragma once

#include "core/api/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "widgets/ruleaza_fundal.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

// What the two portfolio wizards share: the teacher's disciplines and the chosen class's
// pupils loaded into their state, and the county the request names.
namespace portofoliu_ui {

// The session's county code, "bc" without one.
QString judetCodSesiune();

// Fills `stare->discipline`; a failure leaves the list empty and says nothing.
template<typename Stare>
QCoro::Task<> incarcaDiscipline(QPointer<QWidget> ecran, Stare *stare, std::function<void()> redeseneaza)
{
    try {
        const QList<Subject> discipline = co_await cadreApiProvider()->getSubjects();
        if (!ecran)
            co_return;
        stare->discipline = discipline;
        redeseneaza();
    } catch (...) {
    }
}

// Fills `stare->elevi` with the chosen class's pupils (without the blocked ones when asked).
// A reply for an earlier class (`*contor` moved on) or a closed screen is dropped.
template<typename Stare>
QCoro::Task<> incarcaElevi(QPointer<QWidget> ecran, Stare *stare, int *contor, bool faraBlocati,
                           std::function<void()> redeseneaza, std::function<void(const QString &)> eroare)
{
    if (!stare->clasaAleasa)
        co_return;
    const int cerere = ++*contor;
    stare->seIncarcaElevi = true;
    redeseneaza();
    try {
        const QList<Student> elevi = co_await cadreApiProvider()->getStudents(*stare->clasaAleasa);
        if (!ecran || cerere != *contor)
            co_return;
        stare->elevi.clear();
        for (const Student &e : elevi)
            if (!faraBlocati || !e.blocat)
                stare->elevi.append(e);
    } catch (...) {
        if (!ecran || cerere != *contor)
            co_return;
        eroare(QStringLiteral("Eroare elevi: ") + mesajEroare(std::current_exception()));
    }
    stare->seIncarcaElevi = false;
    redeseneaza();
}

} // namespace portofoliu_ui
