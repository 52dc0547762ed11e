#pragma once

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/portofoliu/clase_portofoliu.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "widgets/ruleaza_fundal.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

// What the two portfolio wizards share: the teacher's classes, disciplines and the chosen
// class's pupils loaded into their state, the class chosen, and the request's common part
// and its sending.
namespace portofoliu_ui {

// The session's county code, "bc" without one.
QString judetCodSesiune();

// Fills `stare->clase` with the teacher's classes the type applies to (and, where the state
// keeps it, whether the filter fell back to all of them); a failure is told through `eroare`.
template<typename Stare>
QCoro::Task<> incarcaClase(QPointer<QWidget> ecran, Stare *stare, QString aplicabile, QString restrictie,
                           portofoliu::FiltruClase filtru, std::function<void()> redeseneaza,
                           std::function<void(const QString &)> eroare)
{
    try {
        const QList<ClassRoom> clase = co_await cadreApiProvider()->getClasses(false);
        if (!ecran)
            co_return;
        portofoliu::ClaseFiltrate f = portofoliu::_filtrareClase(clase, aplicabile, restrictie, filtru);
        stare->clase = std::move(f.clase);
        if constexpr (requires { stare->toateClasele; })
            stare->toateClasele = f.toateClasele;
    } catch (...) {
        if (!ecran)
            co_return;
        eroare(QStringLiteral("Eroare clase: ") + mesajEroare(std::current_exception()));
    }
    stare->seIncarcaClase = false;
    redeseneaza();
}

// The class at `index` chosen and its pupils forgotten (`contor` moves on, so a reply still
// coming for the earlier class is dropped); false for an index outside the list.
template<typename Stare>
bool alegeClasa(Stare &stare, int &contor, int index)
{
    if (index < 0 || index >= stare.clase.size())
        return false;
    stare.clasaAleasa = stare.clase[index];
    stare.elevAles.reset();
    stare.elevi.clear();
    ++contor;
    stare.seIncarcaElevi = false;
    return true;
}

// Completes `cerere` with the chosen class, discipline and period, the context typed and the
// county, and sends it: the reply becomes `stare->rezultat`, a failure is told through
// `eroare` after `prefixEroare`. Then the generation is over.
template<typename Stare>
QCoro::Task<> genereazaDocument(QPointer<QWidget> ecran, Stare *stare, PortofoliuApiService::CerereDocument cerere,
                                QString prefixEroare, std::function<void()> redeseneaza,
                                std::function<void(const QString &)> eroare)
{
    if (stare->clasaAleasa) {
        cerere.clasa = stare->clasaAleasa->nume_clasa;
        cerere.numarClasa = stare->clasaAleasa->numar_clasa;
    }
    cerere.judetCodElev = judetCodSesiune();
    if (stare->disciplinaAleasa) {
        cerere.idDisciplina = stare->disciplinaAleasa->id_disciplina;
        cerere.disciplina = stare->disciplinaAleasa->nume_disciplina;
    }
    cerere.perioada = stare->perioadaAleasa;
    if (const QString ctx = stare->textContext.trimmed(); !ctx.isEmpty())
        cerere.contextExtra = ctx;
    try {
        const QJsonObject r = co_await portofoliuApiProvider()->documentGenereaza(std::move(cerere));
        if (!ecran)
            co_return;
        stare->rezultat = r;
    } catch (...) {
        if (!ecran)
            co_return;
        eroare(prefixEroare + mesajEroare(std::current_exception()));
    }
    stare->seGenereaza = false;
    redeseneaza();
}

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
