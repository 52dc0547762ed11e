/*
 * Decides what a pupil's detail screen offers, words and saves, and holds the state of its loads.
 * The free functions are rules over grades, absences and disciplines, apart from salveazaFisa,
 * which writes a file. StudentDetailState keeps separate ticket counters for grades with absences,
 * for observations and for disciplines. A load takes its ticket from an incepe method and hands it
 * back with the reply, which is refused once a newer ticket exists. Disciplines close in two
 * steps: aplicaDiscipline stores the list and terminaDiscipline ends the loading.
 */
#include "core/cadre/student_detail_logic.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/format_ro.h"
#include "platform/system/document_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace elev_detaliu {

QList<GradeValue> valoriOferite(const QList<GradeValue> &toate, bool calificative)
{
    // Both bounds are inclusive and the ranges do not overlap, so id 11 is offered only without
    // qualifiers and id 12 only with them.
    const int minim = calificative ? 12 : 2;
    const int maxim = calificative ? 16 : 11;
    QList<GradeValue> out;
    for (const GradeValue &v : toate)
        if (v.id_nota >= minim && v.id_nota <= maxim)
            out.append(v);
    return out;
}

std::optional<Subject> subiectImplicit(const QList<Subject> &subjects, std::optional<int> idDisciplina)
{
    if (!idDisciplina)
        return std::nullopt;
    for (const Subject &s : subjects)
        if (s.id_disciplina == *idDisciplina)
            return s;
    return std::nullopt;
}

QDate citesteData(const QString &data)
{
    const QString text = data.trimmed();
    // The server writes "yyyy-MM-dd", sometimes with a time after it: read by hand, as a
    // pupil's every grade and absence is read at each load; anything else goes to QDate.
    QDate d = format_ro::ziIso(text);
    // Only the first ten characters are tried here, so "2024-03-05 08:30" still gives 5 March
    // 2024. When the ISO attempt after it fails too, the result is an invalid QDate, which callers
    // have to test.
    if (!d.isValid())
        d = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    if (!d.isValid())
        d = QDate::fromString(text, Qt::ISODate);
    return d;
}

QString formatDate(const QString &data)
{
    if (data.isEmpty())
        return QString();
    const QDate d = citesteData(data);
    return d.isValid() ? format_ro::data(d, u'/') : data;
}

Interval limiteNota(const QDate &azi)
{
    return {QDate(2020, 1, 1), azi};
}

Interval limiteAbsenta(const QDate &azi)
{
    // January to August belong to the school year begun the autumn before: 15 October 2024 and 10
    // March 2025 both give 1 September 2024.
    const int an = azi.month() >= 9 ? azi.year() : azi.year() - 1;
    return {QDate(an, 9, 1), azi};
}

QDate dataEditare(const Grade &nota, const QDate &azi)
{
    const QDate d = citesteData(nota.data);
    return d.isValid() ? d : azi;
}

std::optional<int> valoareEditare(const QList<GradeValue> &oferite, const Grade &nota)
{
    // first() at the end needs a non-empty list.
    if (oferite.isEmpty())
        return std::nullopt;
    for (const GradeValue &v : oferite)
        if (nota.id_nota && v.id_nota == *nota.id_nota)
            return v.id_nota;
    // Reached when the grade has no id or its id is not among those offered, such as a qualifier
    // id in a list of numeric values.
    return oferite.first().id_nota;
}

bool poateStergeAbsenta(const Absence &absenta, bool dataLibera)
{
    // este_azi is taken from the record as it stands, with no comparison against the local clock;
    // dataLibera lifts the limit for every absence.
    return absenta.este_azi || dataLibera;
}

QString titluTabNote(bool calificative, int numar)
{
    return (calificative ? u"Calificative ("_s : u"Note ("_s) + QString::number(numar) + u')';
}

QString disciplinaAfisata(const std::optional<QString> &disciplina)
{
    // Only a missing name gets the placeholder; an empty one is shown empty.
    return disciplina ? *disciplina : u"Disciplină"_s;
}

QString textConfirmareNota(const Grade &nota)
{
    return u"Ștergeți nota "_s + nota.nota.value_or(QString()) + u" de la "_s + nota.disciplina.value_or(QString())
        + u'?';
}

QString textConfirmareAbsenta(const Absence &absenta)
{
    return u"Ștergeți absența de la "_s + absenta.disciplina.value_or(QString()) + u'?';
}

const QList<ObservatieRapida> &observatiiRapide()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<ObservatieRapida> lista{
        {u"\U0001F634"_s, u"Neatent"_s, u"negativ"_s},
        {u"\U0001F621"_s, u"Comportament neadecvat"_s, u"negativ"_s},
        {u"\u23F0"_s, u"Intarziere"_s, u"negativ"_s},
        {u"\U0001F4F1"_s, u"Telefon"_s, u"negativ"_s},
        {u"\U0001F5E3"_s, u"Deranjeaza"_s, u"negativ"_s},
        {u"\U0001F4D5"_s, u"Tema nefacuta"_s, u"negativ"_s},
        {u"\U0001F6AB"_s, u"Lipsa materiale"_s, u"negativ"_s},
        {u"\u26A0"_s, u"Avertisment"_s, u"negativ"_s},
        {u"\u2B50"_s, u"Foarte activ"_s, u"pozitiv"_s},
        {u"\U0001F440"_s, u"Atent"_s, u"pozitiv"_s},
        {u"\U0001F3C6"_s, u"Disciplinat"_s, u"pozitiv"_s},
        {u"\U0001F4C8"_s, u"Progres"_s, u"pozitiv"_s},
        {u"\U0001F91D"_s, u"Ajuta colegii"_s, u"pozitiv"_s},
        {u"\U0001F4AA"_s, u"Efort"_s, u"pozitiv"_s},
        {u"\U0001F4A1"_s, u"Raspunsuri excelente"_s, u"pozitiv"_s},
        {u"\U0001F44F"_s, u"Felicitari"_s, u"pozitiv"_s},
    };
    return lista;
}

int idClasaForum(const ClassRoom &clasa)
{
    return clasa.numar_clasa && *clasa.numar_clasa >= 1 ? *clasa.numar_clasa : clasa.id_clase;
}

int idDisciplina(const QJsonObject &disciplina)
{
    const QJsonValue id = disciplina.value(u"id"_s);
    // toInt gives 0 for a number with a fraction, such as 3.5.
    if (id.isDouble())
        return id.toInt();
    bool ok = false;
    // toString gives an empty text for anything that is not a string, so null or a missing key
    // fails the conversion and ends as 0.
    const int valoare = id.toString().toInt(&ok, 10);
    return ok ? valoare : 0;
}

QString numeDisciplina(const QJsonObject &disciplina)
{
    return disciplina.value(u"denumire"_s).toString();
}

bool disciplinaActiva(const QJsonObject &disciplina)
{
    const QJsonValue valid = disciplina.value(u"valid"_s);
    // The boolean true and the text "1" do not count as active.
    return valid.isDouble() && valid.toDouble() == 1;
}

namespace {

QString textSau(const QJsonValue &value, const QString &implicit)
{
    // An empty string in the reply is kept; only a missing key or a value of another type brings
    // in the fallback.
    return value.isString() ? value.toString() : implicit;
}

QJsonArray listaSauGoala(const QJsonValue &value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

} // namespace

IntrariFisa intrariFisa(const QJsonObject &progres, const Student &elev, const ClassRoom &clasa,
                        const QString &numeCard)
{
    IntrariFisa in;
    in.elev = textSau(progres.value(u"elev"_s), elev.displayName());
    in.clasa = textSau(progres.value(u"clasa"_s), clasa.nume_clasa);
    in.disciplina = textSau(progres.value(u"disciplina"_s), numeCard);
    in.note = listaSauGoala(progres.value(u"note"_s));
    in.absente = listaSauGoala(progres.value(u"absente"_s));
    // The mode comes from the pupil's record, while the fields above prefer the reply.
    in.calificative = elev.calificativ == 1;
    return in;
}

QString titluFisa(const QString &numeCard)
{
    return u"Fișa progres — "_s + numeCard;
}

QString numeFisierFisa(const QString &titlu, const QDateTime &cand, const QString &extensie)
{
    QString curat;
    // True while inside a run of replaced characters, so that the run adds a single "_". "Fișa
    // progres — 9A" becomes "Fi_a_progres_9A", before the time stamp is added.
    bool inRun = false;
    for (const QChar c : titlu) {
        const char16_t u = c.unicode();
        // The explicit ASCII ranges matter: QChar's own letter test would also accept "ș" and keep
        // it in the file name.
        const bool pastreaza = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-';
        if (pastreaza) {
            curat += c;
            inRun = false;
        } else if (!inRun) {
            curat += u'_';
            inRun = true;
        }
    }
    return curat + u'_' + cand.toString(u"yyyyMMdd_HHmmss"_s) + extensie;
}

QString salveazaFisa(const QByteArray &pdf, const QString &titlu, const QString &folder, const QDateTime &cand,
                     const QString &extensie)
{
    if (!QDir().mkpath(folder))
        throw AppError(u"Nu se poate crea folderul "_s + QDir::toNativeSeparators(folder));
    const QString cale = QDir(folder).filePath(numeFisierFisa(titlu, cand, extensie));
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves no partial sheet under the final name.
    QSaveFile file(cale);
    // The order counts: a short write is a failure and must stop before commit, which can itself
    // fail and so is checked as well.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw AppError(u"Nu se poate scrie fișierul "_s + QDir::toNativeSeparators(cale) + u": "_s
                       + file.errorString());
    return QDir::toNativeSeparators(cale);
}

QString salveazaFisa(const QByteArray &pdf, const QString &titlu, const QDateTime &cand)
{
    return salveazaFisa(pdf, titlu, platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Rapoarte"_s),
                        cand);
}

// ---- state

StudentDetailState::Bilet StudentDetailState::incepeIncarcare()
{
    // Grades and absences of the previous load stay readable while the new one runs.
    m_loading = true;
    m_eroare.reset();
    return ++m_incarcare;
}

bool StudentDetailState::aplicaIncarcare(Bilet bilet, QList<Grade> grades, const AbsenteSumar &sumar)
{
    if (bilet != m_incarcare)
        return false;
    // Grades, absences and the free date flag are replaced together under one ticket, so the
    // screen does not mix two loads.
    m_grades = std::move(grades);
    m_absences = sumar.absences;
    m_dataLibera = sumar.intro_absent_oricand;
    m_loading = false;
    return true;
}

bool StudentDetailState::aplicaEroare(Bilet bilet, QString mesaj)
{
    if (bilet != m_incarcare)
        return false;
    // The lists keep their earlier content. While this text is set trebuieDiscipline answers
    // false; the next incepeIncarcare clears it.
    m_eroare = std::move(mesaj);
    m_loading = false;
    return true;
}

StudentDetailState::Bilet StudentDetailState::incepeObservatii()
{
    // With a counter of their own, observations can be refreshed without making a running load of
    // grades stale.
    return ++m_obs;
}

bool StudentDetailState::aplicaObservatii(Bilet bilet, QList<Observatie> observatii)
{
    if (bilet != m_obs)
        return false;
    m_observatii = std::move(observatii);
    return true;
}

bool StudentDetailState::trebuieDiscipline() const
{
    // m_loading starts as true, so this is false until a first load has ended. Once the
    // disciplines are marked as loaded it stays false, and a reload needs a direct call to
    // incepeDiscipline.
    return !m_loading && !m_eroare && !m_disciplineIncarcate && !m_disciplineLoading;
}

StudentDetailState::Bilet StudentDetailState::incepeDiscipline()
{
    m_disciplineLoading = true;
    return ++m_disc;
}

bool StudentDetailState::aplicaDiscipline(Bilet bilet, QList<QJsonObject> discipline)
{
    if (bilet != m_disc)
        return false;
    // The loading flag stays up until terminaDiscipline is called with the same ticket.
    m_discipline = std::move(discipline);
    return true;
}

bool StudentDetailState::terminaDiscipline(Bilet bilet)
{
    // An older request must not lower the flag while a newer one is running. With the current
    // ticket this also works without aplicaDiscipline before it: the list stays unchanged but
    // counts as loaded.
    if (bilet != m_disc)
        return false;
    m_disciplineLoading = false;
    m_disciplineIncarcate = true;
    return true;
}

} // namespace elev_detaliu
