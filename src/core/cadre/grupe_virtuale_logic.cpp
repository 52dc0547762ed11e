/*
 * Reads the group list's reply, composes its texts and carries the group form from opening to
 * save. The result of citesteLista also feeds FormularGrupa, whose constructor copies what it
 * needs, so a later reload does not alter an open form. After the caller has sent the form's
 * cerere, urmareSalvare takes that same request, the saved id and the reloaded groups, and chooses
 * between a message and the members editor.
 */
#include "core/cadre/grupe_virtuale_logic.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace grupe_logic {

ListaGrupe citesteLista(const QJsonObject &data)
{
    ListaGrupe lista;
    // The leading :: reaches the global template, whose name is hidden here by this namespace's
    // own function.
    lista.grupe = ::citesteLista<GrupaVirtuala>(cadre_raspuns::listaDin(data, u"grupe"_s));
    lista.simultanDisponibil = simultanDisponibil(data.value(u"simultan_disponibil"_s));
    const QJsonValue clase = data.value(u"clase_diriginte"_s);
    if (clase.isArray()) {
        for (const QJsonValue &clasa : clase.toArray())
            if (clasa.isObject())
                lista.claseDiriginte.append(clasa.toObject());
    }
    return lista;
}

bool simultanDisponibil(const QJsonValue &value)
{
    return cadre_citire::intregSau0(value) == 1;
}

QString numeClasaDiriginte(const QJsonObject &clasa)
{
    const QJsonValue denumire = clasa.value(u"clasa_denumire"_s);
    // Only an absent or null "clasa_denumire" falls back to "clasa_siiir"; an empty text counts as
    // present and is kept.
    return cadre_citire::text(denumire.isUndefined() || denumire.isNull() ? clasa.value(u"clasa_siiir"_s) : denumire);
}

QString etichetaClaseDiriginte(const QList<QJsonObject> &clase)
{
    QStringList nume;
    for (const QJsonObject &clasa : clase)
        nume.append(numeClasaDiriginte(clasa));
    return nume.join(u" + "_s);
}

int totalEleviDiriginte(const QList<QJsonObject> &clase)
{
    int total = 0;
    for (const QJsonObject &clasa : clase)
        total += cadre_citire::intregSau0(clasa.value(u"nr_elevi"_s));
    return total;
}

QString subtitluGrupa(const GrupaVirtuala &grupa)
{
    QString text = QString::number(grupa.nr_elevi) + u" elevi"_s;
    if (grupa.simultan)
        text += u" · clasele de diriginte, catalog comun generat de secretar"_s;
    if (!grupa.nume_disciplina.isEmpty())
        text += u" · disciplină implicită: "_s + grupa.nume_disciplina;
    return text;
}

QString textStergere(const GrupaVirtuala &grupa)
{
    return u"Sigur ștergi grupa „"_s + grupa.nume + u"\" ("_s + QString::number(grupa.nr_elevi)
        + u" elevi)?\n\nNotele și absențele deja puse rămân în cataloagele claselor — se șterge doar lista."_s;
}

FormularGrupa::FormularGrupa(std::optional<GrupaVirtuala> grupa, const QList<Subject> &discipline,
                             const ListaGrupe &lista)
    : m_grupa(std::move(grupa)), m_discipline(discipline)
{
    if (m_grupa) {
        m_nume = m_grupa->nume;
        m_simultan = m_grupa->simultan;
        // A discipline the teacher no longer grades is not offered, so it is not kept either.
        for (const Subject &d : m_discipline)
            if (m_grupa->id_disciplina && d.id_disciplina == *m_grupa->id_disciplina)
                m_idDisciplina = d.id_disciplina;
    }
    // Both the server's flag and at least one tutor class are needed. With the flag set and no
    // classes this stays false, and cerere then leaves simultan unset, even for an edited group
    // that has it.
    m_simultanOferit = lista.simultanDisponibil && !lista.claseDiriginte.isEmpty();
    m_etichetaClase = etichetaClaseDiriginte(lista.claseDiriginte);
    m_totalElevi = totalEleviDiriginte(lista.claseDiriginte);
}

void FormularGrupa::setSimultan(bool bifat)
{
    // Only the step from unticked to ticked fills the name, and only a blank one, so typed text is
    // not overwritten. Tutor classes 5A and 5B give "Simultan 5A + 5B", cut to kLungimeNume;
    // unticking later leaves that name in place.
    if (bifat && !m_simultan && m_nume.trimmed().isEmpty())
        m_nume = QString(u"Simultan "_s + m_etichetaClase).left(kLungimeNume);
    m_simultan = bifat;
}

QString FormularGrupa::subtitluSimultan() const
{
    return u"Se adaugă automat toți elevii din "_s + m_etichetaClase + u" ("_s + QString::number(m_totalElevi)
        + u" elevi). Secretarul va genera din ea catalogul comun al simultanului."_s;
}

CerereSalvare FormularGrupa::cerere() const
{
    CerereSalvare cerere;
    if (m_grupa)
        cerere.id = m_grupa->id;
    cerere.idDisciplina = m_idDisciplina;
    cerere.nume = m_nume.trimmed();
    if (m_simultanOferit)
        cerere.simultan = m_simultan;
    return cerere;
}

UrmareSalvare urmareSalvare(const CerereSalvare &cerere, int idSalvat, const QList<GrupaVirtuala> &reincarcate)
{
    if (cerere.id)
        return {UrmareSalvare::Tip::Mesaj, u"Grupa a fost actualizată"_s, {}};
    // Used as it stands when the reloaded list lacks the saved id, so the members editor still
    // gets the id, name and discipline that were saved. A matching entry replaces it whole,
    // bringing the reloaded pupil count into the message below.
    GrupaVirtuala grupa{idSalvat, cerere.nume, cerere.idDisciplina, QString(), 0, 0, false};
    for (const GrupaVirtuala &g : reincarcate)
        if (g.id == idSalvat)
            grupa = g;
    // An unset simultan counts as no, so a new group from a form that did not offer the choice
    // goes on to the members editor.
    if (cerere.simultan.value_or(false))
        return {UrmareSalvare::Tip::Mesaj,
                u"Grupa de simultan „"_s + grupa.nume + u"\" a fost creată cu "_s + QString::number(grupa.nr_elevi)
                    + u" elevi"_s,
                grupa};
    return {UrmareSalvare::Tip::Membri, QString(), grupa};
}

} // namespace grupe_logic
