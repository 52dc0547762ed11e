/*
 * Turns the JSON results of a satisfaction questionnaire into a workbook with five sheets. xlsx
 * checks the shape of the data, indexes it once in XlsIntrare and passes that constant index to
 * one function per sheet. A score is reached in two steps: an answer names an option, and the
 * option carries the score. Pupils and answers meet through the id of the work, so a pupil without
 * a work has no answers. genereaza takes the current time, renders the workbook and saves it in
 * the reports folder.
 */
#include "services/satisfactie_excel_service.h"

#include "core/cadre/student_detail_logic.h"
#include "core/ceas.h"
#include "core/chestionare/teste_rezultate.h"
#include "foundation/json_util.h"
#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using platform::XlsxFormat;
using platform::XlsxSheet;

QString xlsLipsa()
{
    return u"—"_s;
}

// Rows as the sheets are described, from 1; the writer counts from 0.
constexpr int xlsRand(int rand)
{
    return rand - 1;
}

// Reads an id given as a number or as text, with 0 standing for no usable id, which is why callers
// test for values below 1. Thus 12 and "12" give 12, while 7.5, "abc" and null give 0. The bound
// of 2e9 keeps the conversion to int in range.
int xlsId(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::floor(d) == d && std::abs(d) < 2e9 ? int(d) : 0;
    }
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

QString xlsTextSauLinie(const QJsonObject &o, QStringView cheie)
{
    const QJsonValue v = o.value(cheie);
    return json::isAbsent(v) ? xlsLipsa() : json::textForm(v);
}

// Rounds the number itself, not just its display: 3.14159 to two decimals becomes 314.159, then
// 314, then 3.14. The cell therefore holds the rounded value.
double xlsRotunjit(double v, int zecimale)
{
    const double f = std::pow(10.0, zecimale);
    return std::round(v * f) / f;
}

QColor xlsCuloare(const QString &hex)
{
    return QColor(hex);
}

// An empty colour string leaves that colour of the format untouched, so a caller names only what
// differs.
XlsxFormat xlsFormat(bool bold, double marime = 0, const QString &font = {}, const QString &fill = {})
{
    XlsxFormat f;
    f.bold = bold;
    f.fontSize = marime;
    if (!font.isEmpty())
        f.fontColor = xlsCuloare(font);
    if (!fill.isEmpty())
        f.fill = xlsCuloare(fill);
    return f;
}

// A status with no label of its own is shown as it came, so a new one stays visible in the sheet;
// an empty one means the pupil did not take part.
QString xlsEticheta(const QString &status)
{
    if (status == u"trimisa")
        return u"Trimisă"_s;
    if (status == u"in_desfasurare")
        return u"În desfășurare"_s;
    if (status == u"noua")
        return u"Neîncepută"_s;
    if (status == u"anulata")
        return u"Anulată"_s;
    return status.isEmpty() ? u"Neparticipat"_s : status;
}

// Rejects data of the wrong shape with the name of the offending key, before XlsIntrare reads it:
// toObject would turn a wrong "info" into an empty object without a word. An absent key passes and
// counts as empty, so a questionnaire without pupils still gives a workbook.
void xlsCereForma(const QJsonObject &date)
{
    const auto gresit = [](const QString &cheie, const QString &fel) {
        throw AppError(u"Datele centralizatorului nu pot fi citite: „%1” trebuie să fie %2."_s.arg(cheie, fel));
    };
    const QJsonValue info = date.value(u"info");
    if (!json::isAbsent(info) && !info.isObject())
        gresit(u"info"_s, u"un obiect"_s);
    for (const QString &cheie : {u"intrebari"_s, u"optiuni"_s, u"elevi"_s, u"raspunsuri"_s}) {
        const QJsonValue v = date.value(cheie);
        if (json::isAbsent(v))
            continue;
        if (!v.isArray())
            gresit(cheie, u"o listă de obiecte"_s);
        for (const QJsonValue &e : v.toArray())
            if (!e.isObject())
                gresit(cheie, u"o listă de obiecte"_s);
    }
}

// The input in the form the sheets need: lists in their original order for rows and columns, and
// hashes for finding an option by id or a pupil's answer to a question. It is filled by the
// constructor and only read afterwards.
struct XlsIntrare
{
    QJsonObject info;
    QList<QJsonObject> intrebari, elevi, raspunsuri;
    QHash<int, QJsonObject> optiuni;
    QHash<std::pair<int, int>, QJsonObject> raspunsPe; // (work, question)

    static QList<QJsonObject> lista(const QJsonValue &v)
    {
        return json::asObjects(v);
    }

    explicit XlsIntrare(const QJsonObject &date)
    {
        info = date.value(u"info").toObject();
        intrebari = lista(date.value(u"intrebari"));
        elevi = lista(date.value(u"elevi"));
        raspunsuri = lista(date.value(u"raspunsuri"));
        // A later option with the same id replaces the earlier one. Options without a usable id
        // all fall under 0, which scor does not look up.
        for (const QJsonObject &o : lista(date.value(u"optiuni")))
            optiuni.insert(xlsId(o.value(u"id")), o);
        for (const QJsonObject &r : raspunsuri) {
            const int lucrare = xlsId(r.value(u"lucrare_id"));
            const int intrebare = xlsId(r.value(u"intrebare_id"));
            // An answer without both ids cannot be tied to a pupil and question, so it stays out
            // of the index but remains in raspunsuri. For a repeated pair the last answer wins in
            // the index.
            if (lucrare >= 1 && intrebare >= 1)
                raspunsPe.insert({lucrare, intrebare}, r);
        }
    }

    // Gives no value when the answer names no option, as a free text does, or an option that is
    // not in the list. Callers skip such answers, so they do not pull an average towards zero.
    std::optional<double> scor(const QJsonObject &raspuns) const
    {
        const int optiune = xlsId(raspuns.value(u"optiune_id"));
        if (optiune < 1 || !optiuni.contains(optiune))
            return std::nullopt;
        return json::real(optiuni.value(optiune).value(u"punctaj_satisfactie"));
    }

    // Returns a pointer into the hash, valid while the XlsIntrare lives unchanged, or null when
    // there is no answer. A pupil without a work looks up id 0, which the constructor keeps out of
    // the index.
    const QJsonObject *raspuns(const QJsonObject &elev, const QJsonObject &intrebare) const
    {
        const auto it = raspunsPe.constFind({xlsId(elev.value(u"lucrare_id")), xlsId(intrebare.value(u"id"))});
        return it == raspunsPe.constEnd() ? nullptr : &*it;
    }

    // Matches the type exactly and only when it is text, keeping the questionnaire's order; a
    // question without a type is in no list.
    QList<QJsonObject> deTip(const QString &tip) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &q : intrebari)
            if (q.value(u"tip_intrebare").isString() && q.value(u"tip_intrebare").toString() == tip)
                out << q;
        return out;
    }
};

// One row per pupil and one column per question, the questions starting at column 4 after the
// fixed ones. Headings stand on row 6 and the first pupil on row 7.
void xlsRaspunsuri(XlsxSheet s, const XlsIntrare &in, const QString &moment)
{
    const QStringList etichete = {u"CHESTIONAR:"_s, u"DISCIPLINA:"_s, u"CAPITOL:"_s, u"GENERAT LA:"_s};
    const QStringList valori = {json::text(in.info, u"chestionar_titlu"), json::text(in.info, u"disciplina"),
                                json::text(in.info, u"capitol"), moment};
    for (int i = 0; i < 4; ++i) {
        s.writeText(i, 0, etichete[i]);
        s.writeText(i, 1, valori[i]);
    }
    XlsxFormat antet = xlsFormat(true, 0, {}, u"#E0F2F1"_s);
    antet.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    antet.wrap = true;
    const QStringList coloane = {u"Nr."_s, u"Nume și prenume"_s, u"Clasa"_s, u"Status"_s};
    for (int c = 0; c < coloane.size(); ++c)
        s.writeText(xlsRand(6), c, coloane[c], antet);
    for (int q = 0; q < in.intrebari.size(); ++q) {
        QString enunt = json::text(in.intrebari[q], u"enunt").trimmed();
        // A long question is cut to 77 characters plus three dots, 80 in all; one of exactly 80
        // stays whole.
        if (enunt.size() > 80)
            enunt = enunt.left(77) + u"..."_s;
        s.writeText(xlsRand(6), 4 + q, enunt, antet);
    }
    for (int e = 0; e < in.elevi.size(); ++e) {
        const QJsonObject &elev = in.elevi[e];
        const int r = xlsRand(7) + e;
        s.writeInteger(r, 0, e + 1);
        s.writeText(r, 1, xlsTextSauLinie(elev, u"elev_nume_prenume"));
        s.writeText(r, 2, xlsTextSauLinie(elev, u"clasa"));
        s.writeText(r, 3, xlsEticheta(json::text(elev, u"status")));
        for (int q = 0; q < in.intrebari.size(); ++q) {
            const QJsonObject *raspuns = in.raspuns(elev, in.intrebari[q]);
            if (!raspuns) {
                s.writeText(r, 4 + q, xlsLipsa());
                continue;
            }
            const int optiune = xlsId(raspuns->value(u"optiune_id"));
            // A chosen option takes precedence over any text in the same answer. Its label is
            // followed by the score when there is one, and only a scored cell gets a background.
            if (optiune >= 1) {
                QString text = json::text(in.optiuni.value(optiune), u"eticheta");
                const std::optional<double> scor = in.scor(*raspuns);
                XlsxFormat f;
                if (scor) {
                    // Rounds half up for the label, so 3.5 shows as 4, while the colour is picked
                    // from the unrounded score.
                    text += u" (%1)"_s.arg(qint64(std::floor(*scor + 0.5)));
                    f.fill = xlsCuloare(SatisfactieExcelService::_culoareHexPentruScor(*scor));
                }
                s.writeText(r, 4 + q, text, f);
            } else {
                const QString text = json::text(*raspuns, u"valoare_text");
                s.writeText(r, 4 + q, text.isEmpty() ? xlsLipsa() : text);
            }
        }
    }
    s.setColumnWidth(0, 0, 6);
    s.setColumnWidth(1, 1, 28);
    s.setColumnWidth(2, 2, 10);
    s.setColumnWidth(3, 3, 14);
    // With five questions the columns run from 4 to 8. Without questions the range would end
    // before it starts, hence the test.
    if (!in.intrebari.isEmpty())
        s.setColumnWidth(4, 3 + int(in.intrebari.size()), 20);
}

// Works from the full list of answers, not from the pupils, so each question's figures include
// every scored answer that carries its id. The list is walked once per question.
void xlsStatistici(XlsxSheet s, const XlsIntrare &in)
{
    s.writeText(0, 0, u"STATISTICI CHESTIONAR SATISFACȚIE"_s, xlsFormat(true, 14));
    XlsxFormat antet = xlsFormat(true, 0, {}, u"#E0F2F1"_s);
    antet.alignment = Qt::AlignHCenter;
    const QStringList coloane = {u"Nr."_s,  u"Întrebare"_s, u"Tip"_s,    u"Medie (1-5)"_s, u"N"_s,
                                 u"Deloc"_s, u"Puțin"_s,    u"Neutru"_s, u"Mult"_s,        u"Foarte mult"_s};
    for (int c = 0; c < coloane.size(); ++c)
        s.writeText(xlsRand(3), c, coloane[c], antet);
    for (int q = 0; q < in.intrebari.size(); ++q) {
        const QJsonObject &intrebare = in.intrebari[q];
        const int r = xlsRand(4) + q;
        s.writeInteger(r, 0, q + 1);
        s.writeText(r, 1, json::text(intrebare, u"enunt"));
        const QJsonValue tip = intrebare.value(u"tip_intrebare");
        // A question with no type is treated as a choice question here.
        if (json::isAbsent(tip) || json::textForm(tip) == u"radio") {
            const int id = xlsId(intrebare.value(u"id"));
            int n = 0;
            double suma = 0;
            qint64 numere[5] = {0, 0, 0, 0, 0};
            for (const QJsonObject &raspuns : in.raspunsuri) {
                if (xlsId(raspuns.value(u"intrebare_id")) != id)
                    continue;
                const std::optional<double> scor = in.scor(raspuns);
                if (!scor)
                    continue;
                ++n;
                suma += *scor;
                // Rounds the score to one of the five count columns: 4.6 goes to "Foarte mult".
                // The clamp sends 0 to the first column and 6 to the last, which keeps the array
                // index between 0 and 4. The average above uses the score as it is.
                const int valoare = std::clamp(int(std::round(*scor)), 1, 5);
                ++numere[valoare - 1];
            }
            // Scores 5, 4 and 4 give 13 / 3, written as 4.33. Without scores the mean is 0, and
            // the missing bold and colour set it apart from a real one.
            const double medie = n > 0 ? suma / n : 0;
            s.writeText(r, 2, u"Likert"_s);
            XlsxFormat f;
            if (n >= 1) {
                f.bold = true;
                f.fill = xlsCuloare(SatisfactieExcelService::_culoareHexPentruScor(medie));
            }
            s.writeReal(r, 3, xlsRotunjit(medie, 2), f);
            s.writeInteger(r, 4, n);
            for (int v = 0; v < 5; ++v)
                s.writeInteger(r, 5 + v, numere[v]);
        } else {
            // Other types have no scale: the average and the five counts show a dash, and N is
            // written as 0.
            s.writeText(r, 2, json::textForm(tip));
            s.writeText(r, 3, xlsLipsa());
            s.writeInteger(r, 4, 0);
            for (int v = 0; v < 5; ++v)
                s.writeText(r, 5 + v, xlsLipsa());
        }
    }
    s.setColumnWidth(0, 0, 5);
    s.setColumnWidth(1, 1, 40);
    s.setColumnWidth(2, 2, 10);
    s.setColumnWidth(3, 3, 12);
    s.setColumnWidth(4, 4, 6);
    s.setColumnWidth(5, 9, 11);
}

// A card covers two columns and two rows, label above value. The row counts from 1 and the column
// from 0, as in the calls below; these place cards four rows apart, which leaves two rows free
// between them.
void xlsKpiCard(XlsxSheet s, int rand, int coloana, const QString &eticheta, const QString &valoare,
                const QString &fill)
{
    s.merge(xlsRand(rand), coloana, xlsRand(rand), coloana + 1, eticheta, xlsFormat(true, 9, u"#546E7A"_s, fill));
    XlsxFormat v = xlsFormat(true, 18, u"#263238"_s, fill);
    v.alignment = Qt::AlignHCenter;
    s.merge(xlsRand(rand + 1), coloana, xlsRand(rand + 1), coloana + 1, valoare, v);
}

// Gathers all totals first and then draws them at fixed rows. Participation counts the pupils
// whose status is "trimisa", while the averages and the number of texts come from the full list of
// answers.
void xlsDashboard(XlsxSheet s, const XlsIntrare &in, const QString &moment)
{
    const qsizetype elevi = in.elevi.size();
    qsizetype trimise = 0;
    QSet<QString> clase;
    for (const QJsonObject &e : in.elevi) {
        trimise += json::text(e, u"status") == u"trimisa";
        // Pupils without a class do not add to the number of classes.
        const QString clasa = json::text(e, u"clasa");
        if (!clasa.isEmpty())
            clase.insert(clasa);
    }
    const double participare = elevi > 0 ? double(trimise) * 100 / double(elevi) : 0;
    int scoruri = 0;
    double suma = 0;
    qsizetype texte = 0;
    for (const QJsonObject &r : in.raspunsuri) {
        if (const std::optional<double> scor = in.scor(r)) {
            ++scoruri;
            suma += *scor;
        }
        // Text made of spaces alone is not counted as an answer.
        texte += !json::text(r, u"valoare_text").trimmed().isEmpty();
    }
    const double medie = scoruri > 0 ? suma / scoruri : 0;
    // Stretches the scale from 1–5 to 0–100%: a mean of 4.2 gives 3.2 / 4, or 80%. A mean of 0
    // stands for no scores and stays 0, where the formula would give -25.
    const double global = medie > 0 ? (medie - 1) / 4 * 100 : 0;
    const QString culoareMedie = SatisfactieExcelService::_culoareHexPentruScor(medie);

    s.merge(0, 0, 0, 3, u"CENTRALIZATOR CHESTIONAR DE SATISFACȚIE"_s, xlsFormat(true, 18, u"#00695C"_s));
    XlsxFormat titlu = xlsFormat(false, 11, u"#546E7A"_s);
    titlu.italic = true;
    s.merge(1, 0, 1, 3, json::text(in.info, u"chestionar_titlu"), titlu);
    s.writeText(xlsRand(4), 0, u"KPI-URI PRINCIPALE"_s, xlsFormat(true, 12, u"#00796B"_s));
    xlsKpiCard(s, 6, 0, u"SCOR GLOBAL SATISFACȚIE"_s, QString::number(global, 'f', 1) + u"%"_s, culoareMedie);
    xlsKpiCard(s, 6, 2, u"MEDIE LIKERT"_s, QString::number(medie, 'f', 2) + u" / 5"_s, culoareMedie);
    // The colour is chosen from the unrounded rate: 18 of 25 is 72% and green, 40 up to 70 is
    // yellow, and anything lower is red.
    xlsKpiCard(s, 10, 0, u"RATĂ PARTICIPARE"_s, QString::number(participare, 'f', 0) + u"%"_s,
               participare >= 70   ? u"#DCEDC8"_s
               : participare >= 40 ? u"#FFF9C4"_s
                                   : u"#FFCDD2"_s);
    xlsKpiCard(s, 10, 2, u"LUCRĂRI TRIMISE"_s, u"%1 / %2"_s.arg(trimise).arg(elevi), u"#E1F5FE"_s);
    xlsKpiCard(s, 14, 0, u"ÎNTREBĂRI LIKERT"_s, QString::number(in.deTip(u"radio"_s).size()), u"#E0F2F1"_s);
    xlsKpiCard(s, 14, 2, u"ÎNTREBĂRI TEXT"_s, QString::number(in.deTip(u"text"_s).size()), u"#F3E5F5"_s);
    xlsKpiCard(s, 18, 0, u"RĂSPUNSURI TEXT"_s, QString::number(texte), u"#F3E5F5"_s);
    xlsKpiCard(s, 18, 2, u"CLASE ANALIZATE"_s, QString::number(clase.size()), u"#FFF3E0"_s);
    s.writeText(xlsRand(22), 0, u"LEGENDA LIKERT (scală 1-5)"_s, xlsFormat(true, 11, u"#00796B"_s));
    // These colours repeat the list in _culoareHexPentruScor, in the same order; a change to one
    // needs the same change in the other, or the legend no longer explains the sheets.
    const QList<std::pair<QString, QString>> legenda = {{u"1 — Deloc"_s, u"#FFCDD2"_s},
                                                        {u"2 — Puțin"_s, u"#FFE0B2"_s},
                                                        {u"3 — Neutru / Nu știu"_s, u"#FFF9C4"_s},
                                                        {u"4 — Mult"_s, u"#DCEDC8"_s},
                                                        {u"5 — Foarte mult"_s, u"#A5D6A7"_s}};
    // The five entries take rows 23 to 27, above the time stamp on row 29.
    for (int i = 0; i < legenda.size(); ++i)
        s.merge(xlsRand(23) + i, 0, xlsRand(23) + i, 1, legenda[i].first, xlsFormat(false, 11, {}, legenda[i].second));
    XlsxFormat generat = xlsFormat(false, 9, u"#90A4AE"_s);
    generat.italic = true;
    s.writeText(xlsRand(29), 0, u"Generat "_s + moment, generat);
    s.setColumnWidth(0, 0, 24);
    s.setColumnWidth(1, 1, 20);
    s.setColumnWidth(2, 2, 24);
    s.setColumnWidth(3, 3, 20);
}

// Groups the pupils by class, then writes one row per class with its participation, overall
// average and an average per choice question. The number of question columns varies, so the
// questions are headed Î1, Î2 and so on and spelled out in a legend under the table.
void xlsPerClasa(XlsxSheet s, const XlsIntrare &in)
{
    const QList<QJsonObject> likert = in.deTip(u"radio"_s);
    // QMap orders the names by code units.
    QMap<QString, QList<QJsonObject>> clase;
    for (const QJsonObject &e : in.elevi) {
        const QJsonValue c = e.value(u"clasa");
        // Trimming puts "5A" and "5A " in the same group; pupils with no class share a group under
        // the dash.
        clase[json::isAbsent(c) ? xlsLipsa() : json::textForm(c).trimmed()] << e;
    }
    s.writeText(0, 0, u"STATISTICI PER CLASĂ"_s, xlsFormat(true, 14, u"#00695C"_s));
    XlsxFormat antet = xlsFormat(true, 0, {}, u"#E0F2F1"_s);
    antet.alignment = Qt::AlignHCenter;
    QStringList coloane = {u"Clasa"_s, u"Nr. elevi"_s, u"Trimise"_s, u"Rată %"_s, u"Medie globală"_s};
    for (int q = 0; q < likert.size(); ++q)
        coloane << u"Î%1"_s.arg(q + 1);
    for (int c = 0; c < coloane.size(); ++c)
        s.writeText(xlsRand(3), c, coloane[c], antet);
    int r = xlsRand(4);
    for (auto it = clase.cbegin(); it != clase.cend(); ++it, ++r) {
        const QList<QJsonObject> &elevi = it.value();
        qint64 trimise = 0;
        for (const QJsonObject &e : elevi)
            trimise += json::text(e, u"status") == u"trimisa";
        double suma = 0;
        int numar = 0;
        // Both lists run parallel to likert, so position q belongs to the heading Î(q + 1) and to
        // column 5 + q.
        QList<double> sumeQ(likert.size(), 0);
        QList<int> numereQ(likert.size(), 0);
        for (const QJsonObject &e : elevi) {
            // Such a pupil still counts in the class size and lowers its participation rate, but
            // has no answers to add.
            if (xlsId(e.value(u"lucrare_id")) < 1)
                continue;
            for (int q = 0; q < likert.size(); ++q) {
                const QJsonObject *raspuns = in.raspuns(e, likert[q]);
                const std::optional<double> scor = raspuns ? in.scor(*raspuns) : std::nullopt;
                if (!scor)
                    continue;
                suma += *scor;
                ++numar;
                sumeQ[q] += *scor;
                ++numereQ[q];
            }
        }
        s.writeText(r, 0, it.key());
        s.writeInteger(r, 1, elevi.size());
        s.writeInteger(r, 2, trimise);
        // The division is sound because a group exists only once a pupil has been put in it. For 7
        // of 9 the rate is written as 77.8.
        s.writeReal(r, 3, xlsRotunjit(double(trimise) * 100 / double(elevi.size()), 1));
        // The mean of all scores, not of the question means: 5, 5, 5 on one question and 2 on
        // another give 17 / 4 = 4.25, not 3.5.
        const double medie = numar > 0 ? suma / numar : 0;
        XlsxFormat f;
        if (numar > 0) {
            f.bold = true;
            f.fill = xlsCuloare(SatisfactieExcelService::_culoareHexPentruScor(medie));
        }
        s.writeReal(r, 4, xlsRotunjit(medie, 2), f);
        for (int q = 0; q < likert.size(); ++q) {
            // The dash tells a question nobody in the class scored from one with a low average.
            if (numereQ[q] == 0) {
                s.writeText(r, 5 + q, xlsLipsa());
                continue;
            }
            const double m = sumeQ[q] / numereQ[q];
            XlsxFormat fq;
            if (m > 0)
                fq.fill = xlsCuloare(SatisfactieExcelService::_culoareHexPentruScor(m));
            s.writeReal(r, 5 + q, xlsRotunjit(m, 2), fq);
        }
    }
    s.setColumnWidth(0, 0, 14);
    s.setColumnWidth(1, 3, 10);
    s.setColumnWidth(4, 4, 14);
    // Three questions take columns 5 to 7; with none the range would be reversed.
    if (!likert.isEmpty())
        s.setColumnWidth(5, 4 + int(likert.size()), 8);
    ++r; // a blank row
    s.writeText(r++, 0, u"Legendă întrebări Likert:"_s, xlsFormat(true, 0, u"#00796B"_s));
    // Walks the same list as the headings, so the numbers match; r goes on from the last class row
    // because the number of classes varies.
    for (int q = 0; q < likert.size(); ++q, ++r) {
        s.writeText(r, 0, u"Î%1"_s.arg(q + 1));
        s.writeText(r, 1, json::text(likert[q], u"enunt"));
    }
}

// Writes one block per text question, with the answers of the pupils under it. The block heights
// depend on the answers, so r carries the next free row from one block to the next.
void xlsComentarii(XlsxSheet s, const XlsIntrare &in)
{
    s.writeText(0, 0, u"COMENTARII — răspunsuri text liber"_s, xlsFormat(true, 14, u"#00695C"_s));
    // The widths are set before the early return, so the sheet has them even when there are no
    // text questions.
    s.setColumnWidth(0, 0, 5);
    s.setColumnWidth(1, 1, 30);
    s.setColumnWidth(2, 2, 14);
    s.setColumnWidth(3, 3, 70);
    const QList<QJsonObject> texte = in.deTip(u"text"_s);
    if (texte.isEmpty()) {
        s.writeText(xlsRand(3), 0, u"Nu există întrebări de tip text în acest chestionar."_s);
        return;
    }
    XlsxFormat antet = xlsFormat(true, 10, {}, u"#F5F5F5"_s);
    XlsxFormat raspunsF;
    raspunsF.wrap = true;
    raspunsF.fontSize = 11;
    int r = xlsRand(3);
    // A block is a title, a heading row, the answers and two empty rows: with three answers the
    // first block has its title on row 3, headings on row 4 and answers on rows 5 to 7, and the
    // next title is on row 10.
    for (const QJsonObject &q : texte) {
        s.merge(r, 0, r, 3, json::text(q, u"enunt"), xlsFormat(true, 12, u"#00796B"_s, u"#E0F2F1"_s));
        ++r;
        const QStringList coloane = {u"Nr."_s, u"Elev"_s, u"Clasa"_s, u"Răspuns"_s};
        for (int c = 0; c < coloane.size(); ++c)
            s.writeText(r, c, coloane[c], antet);
        ++r;
        // Counts the answers written, not the pupils passed, so the numbering has no gaps; it also
        // tells below whether the block stayed empty.
        int nr = 0;
        for (const QJsonObject &e : in.elevi) {
            if (xlsId(e.value(u"lucrare_id")) < 1)
                continue;
            const QJsonObject *raspuns = in.raspuns(e, q);
            const QString text = raspuns ? json::text(*raspuns, u"valoare_text").trimmed() : QString();
            if (text.isEmpty())
                continue;
            s.writeInteger(r, 0, ++nr);
            s.writeText(r, 1, xlsTextSauLinie(e, u"elev_nume_prenume"));
            s.writeText(r, 2, xlsTextSauLinie(e, u"clasa"));
            s.writeText(r, 3, text, raspunsF);
            ++r;
        }
        if (nr == 0) {
            XlsxFormat stins = xlsFormat(false, 0, u"#90A4AE"_s);
            stins.italic = true;
            s.writeText(r, 0, xlsLipsa());
            s.writeText(r, 1, u"Niciun răspuns primit"_s, stins);
            ++r;
        }
        r += 2;
    }
}

} // namespace

// The step given by treaptaLikert is used as a position in this list, so it has to lie between 0
// and 4. The colours go from the lowest score to the highest, and all sheets take their score
// colours from here.
QString SatisfactieExcelService::_culoareHexPentruScor(double scor)
{
    static const QStringList culori{u"#FFCDD2"_s, u"#FFE0B2"_s, u"#FFF9C4"_s, u"#DCEDC8"_s, u"#A5D6A7"_s};
    return culori.at(teste::treaptaLikert(scor));
}

// Needs no clock or disk of its own: the time shown in the sheets is the one passed in. The shape
// check runs first, so malformed data ends with its own message before any sheet is made.
QByteArray SatisfactieExcelService::xlsx(const QJsonObject &date, const QDateTime &moment)
{
    xlsCereForma(date);
    const XlsIntrare in(date);
    const QString cand = moment.toString(u"dd.MM.yyyy HH:mm"_s);
    platform::XlsxWriter writer;
    // The writer starts with no sheet: the first added is the first and the active one.
    XlsxSheet dashboard = writer.addSheet(u"Dashboard"_s);
    // Sheets appear in the order they are added, whatever the order in which they are filled
    // below.
    XlsxSheet raspunsuri = writer.addSheet(u"Raspunsuri"_s);
    XlsxSheet statistici = writer.addSheet(u"Statistici"_s);
    XlsxSheet perClasa = writer.addSheet(u"Per clasa"_s);
    XlsxSheet comentarii = writer.addSheet(u"Comentarii"_s);
    // A DocumentError from filling or serialising becomes one general AppError for the caller; any
    // other exception passes through unchanged.
    try {
        xlsRaspunsuri(raspunsuri, in, cand);
        xlsStatistici(statistici, in);
        xlsDashboard(dashboard, in, cand);
        xlsPerClasa(perClasa, in);
        xlsComentarii(comentarii, in);
        return writer.toBytes();
    } catch (const DocumentError &) {
        throw AppError(u"Eroare la generarea Excel"_s);
    }
}

// The parameters are taken by value so that the coroutine owns them for as long as it lives. An
// exception from the rendering reaches the caller when the task is awaited.
QCoro::Task<QString> SatisfactieExcelService::genereaza(QJsonObject date, QString numeBaza)
{
    // Read once, so the time printed in the sheets and the one handed over for saving are the
    // same.
    const QDateTime acum = ceas::acum();
    const QByteArray bytes = xlsx(date, acum);
    // Made here with its parents, so that a folder that cannot be made reaches the caller.
    const QString folder = platform::documentsFolder() + u"/Rapoarte"_s;
    co_return elev_detaliu::salveazaFisa(bytes, numeBaza, folder, acum, u".xlsx"_s);
}
