/*
 * Holds the fixed lists of portfolio sections, document types and upload types, and turns the
 * server's JSON records into what the screens show. Templates are matched to the catalogue by type
 * code and grouped under its sections, while the teacher's documents are filtered, sorted and
 * written out as card lines. The lists are built on first use and handed out by reference; the
 * other functions work on their arguments and keep no state. The type code is the link between the
 * lists, so the same spelling has to be used in each of them.
 */
#include "core/portofoliu/catalog_portofoliu.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace portofoliu {

// The order here is the order of the groups in grupeazaSabloane. The reference stays valid for the
// rest of the program, since the list is a function-local static.
const QList<SectiuneCatalog> &sectiuniCatalog()
{
    static const QList<SectiuneCatalog> lista{
        {u"a"_s, u"a) Date personale și de identificare profesională"_s, u"#3F51B5"_s},
        {u"b"_s, u"b) Activitatea specifică normei didactice"_s, u"#1E88E5"_s},
        {u"c"_s, u"c) Activități complementare procesului de învățământ"_s, u"#795548"_s},
        {u"d"_s, u"d) Activități de management al clasei"_s, u"#00897B"_s},
        {u"e"_s, u"e) Evoluția în cariera didactică și dezvoltarea profesională"_s, u"#5E35B1"_s},
    };
    return lista;
}

// The order inside a section is the order its templates are shown in. The second value must be the
// code of a section in sectiuniCatalog: a type with any other letter would match no section and
// its template would not be listed.
const QList<TipCatalog> &tipuriCatalog()
{
    static const QList<TipCatalog> lista{
        {u"cv_europass"_s, u"a"_s, u"badge"_s},
        {u"declaratie_anexa2"_s, u"a"_s, u"verified_user"_s},
        {u"planificare_calendaristica"_s, u"b"_s, u"calendar_month"_s},
        {u"pii"_s, u"b"_s, u"psychology"_s},
        {u"fisa_progres"_s, u"b"_s, u"trending_up"_s},
        {u"raport_descriptiv"_s, u"b"_s, u"assignment"_s},
        {u"observatii_consolidate"_s, u"b"_s, u"note"_s},
        {u"observatie_prescolar"_s, u"b"_s, u"child_care"_s},
        {u"pei"_s, u"b"_s, u"accessibility"_s},
        {u"curriculum_adaptat"_s, u"b"_s, u"accessibility"_s},
        {u"proiect_lectie"_s, u"b"_s, u"book"_s},
        {u"plan_remedial"_s, u"b"_s, u"healing"_s},
        {u"fise_lucru_diferentiate"_s, u"b"_s, u"layers"_s},
        {u"instrumente_evaluare"_s, u"b"_s, u"fact_check"_s},
        {u"centralizator_examene"_s, u"b"_s, u"analytics"_s},
        {u"adeverinta_participare"_s, u"c"_s, u"workspace_premium"_s},
        {u"planificare_extracurriculara"_s, u"c"_s, u"tour"_s},
        {u"raport_program_national"_s, u"c"_s, u"public"_s},
        {u"promovare_oferta"_s, u"c"_s, u"campaign"_s},
        {u"fisa_psihopedagogica"_s, u"d"_s, u"psychology_alt"_s},
        {u"raport_evaluare_ces"_s, u"d"_s, u"assignment_turned_in"_s},
        {u"plan_managerial_diriginte"_s, u"d"_s, u"event_note"_s},
        {u"raport_final_diriginte"_s, u"d"_s, u"summarize"_s},
        {u"convocare_sedinta_parinti"_s, u"d"_s, u"groups"_s},
        {u"notificare_parinti"_s, u"d"_s, u"notifications"_s},
        {u"orientare"_s, u"d"_s, u"explore"_s},
        {u"recomandare_universitate"_s, u"d"_s, u"school"_s},
        {u"plan_absenteism"_s, u"d"_s, u"event_busy"_s},
        {u"plan_consiliere_abandon"_s, u"d"_s, u"support"_s},
        {u"pv_sedinta_parinti"_s, u"d"_s, u"gavel"_s},
        {u"evidenta_elevi_sprijin"_s, u"d"_s, u"checklist"_s},
        {u"grafic_consultatii_parinti"_s, u"d"_s, u"schedule"_s},
        {u"informare_regulamente"_s, u"d"_s, u"menu_book"_s},
        {u"fisa_observare_lectie"_s, u"e"_s, u"visibility"_s},
        {u"lista_publicatii"_s, u"e"_s, u"library_books"_s},
        {u"fise_activitati_metodice"_s, u"e"_s, u"cast_for_education"_s},
    };
    return lista;
}

// Gives a copy of the entry, or nothing for a code outside the sections, such as
// "diploma_concurs", which exists as an upload type alone.
std::optional<TipCatalog> tipCatalog(const QString &cod)
{
    for (const TipCatalog &t : tipuriCatalog())
        if (t.cod == cod)
            return t;
    return std::nullopt;
}

QString pictogramaTip(const QString &cod)
{
    const auto tip = tipCatalog(cod);
    return tip ? tip->pictograma : u"description"_s;
}

bool areVariantaHtml(const QString &cod)
{
    // A list of exceptions: a code it does not hold, even an unknown one, counts as having an HTML
    // version.
    static const QStringList doarUpload{u"diploma_concurs"_s, u"atestat_voluntariat"_s, u"atestat_limba"_s,
                                        u"atestat_digital"_s, u"alt_document"_s};
    return !doarUpload.contains(cod);
}

// Every code of tipuriCatalog is repeated here under its own label, next to the five upload-only
// ones. The two lists are not derived from each other, so a type added to the catalogue is not
// offered for upload until it gets a row here.
const QList<TipUpload> &tipuriUpload()
{
    static const QList<TipUpload> lista{
        {u"diploma_concurs"_s, u"Diplomă concurs"_s},
        {u"atestat_voluntariat"_s, u"Atestat voluntariat"_s},
        {u"atestat_limba"_s, u"Atestat limbă străină"_s},
        {u"atestat_digital"_s, u"Atestat competențe digitale"_s},
        {u"cv_europass"_s, u"CV Europass (scanat / semnat)"_s},
        {u"declaratie_anexa2"_s, u"Declarație Anexa 2 (GDPR + autenticitate)"_s},
        {u"planificare_calendaristica"_s, u"Planificare calendaristică"_s},
        {u"pii"_s, u"Plan Individualizat de Învățare (PII)"_s},
        {u"fisa_progres"_s, u"Fișă progres individual"_s},
        {u"raport_descriptiv"_s, u"Raport descriptiv anual"_s},
        {u"observatii_consolidate"_s, u"Observații consolidate cadru didactic"_s},
        {u"observatie_prescolar"_s, u"Observație individuală preșcolar"_s},
        {u"pei"_s, u"Plan Educațional Individualizat (PEI / CES)"_s},
        {u"curriculum_adaptat"_s, u"Curriculum adaptat pentru elevul cu CES (pe disciplină)"_s},
        {u"proiect_lectie"_s, u"Proiect de lecție (plan didactic)"_s},
        {u"plan_remedial"_s, u"Plan remedial pe disciplină"_s},
        {u"fise_lucru_diferentiate"_s, u"Fișe de lucru diferențiate (3 niveluri)"_s},
        {u"instrumente_evaluare"_s, u"Instrument evaluare (inițială/formativă/sumativă)"_s},
        {u"centralizator_examene"_s, u"Centralizator rezultate examene / concursuri"_s},
        {u"adeverinta_participare"_s, u"Adeverință participare (comisii, concursuri)"_s},
        {u"planificare_extracurriculara"_s, u"Planificare activitate extracurriculară"_s},
        {u"raport_program_national"_s, u"Raport program național (Școala altfel/SDS/...)"_s},
        {u"promovare_oferta"_s, u"Promovare ofertă educațională"_s},
        {u"fisa_psihopedagogica"_s, u"Fișa psihopedagogică elev"_s},
        {u"raport_evaluare_ces"_s, u"Raport evaluare CES"_s},
        {u"plan_managerial_diriginte"_s, u"Plan managerial diriginte"_s},
        {u"raport_final_diriginte"_s, u"Raport final diriginte"_s},
        {u"convocare_sedinta_parinti"_s, u"Convocare ședință părinți + minută"_s},
        {u"notificare_parinti"_s, u"Notificare către părinți"_s},
        {u"orientare"_s, u"Recomandare orientare școlară (cls VIII)"_s},
        {u"recomandare_universitate"_s, u"Recomandare admitere universitate (cls XII)"_s},
        {u"plan_absenteism"_s, u"Plan prevenire absenteism (clasă)"_s},
        {u"plan_consiliere_abandon"_s, u"Plan consiliere abandon (per elev)"_s},
        {u"pv_sedinta_parinti"_s, u"PV ședință cu părinții"_s},
        {u"evidenta_elevi_sprijin"_s, u"Evidența elevilor cu nevoi de sprijin"_s},
        {u"grafic_consultatii_parinti"_s, u"Grafic consultații săptămânale părinți"_s},
        {u"informare_regulamente"_s, u"Document informare regulamente (ROFUIP/ROI)"_s},
        {u"fisa_observare_lectie"_s, u"Fișă observare lecție"_s},
        {u"lista_publicatii"_s, u"Listă publicații didactice/științifice"_s},
        {u"fise_activitati_metodice"_s, u"Fișă activitate metodică (workshop/conferință)"_s},
        {u"alt_document"_s, u"Alt document"_s},
    };
    return lista;
}

// An unknown code gives an empty label, unlike denumireTip, which falls back to the code itself.
QString etichetaUpload(const QString &cod)
{
    for (const TipUpload &t : tipuriUpload())
        if (t.cod == cod)
            return t.eticheta;
    return {};
}

NivelProcent nivelProcent(int procent)
{
    // The bounds belong to the higher band: 39 is red, 40 and 69 are orange, 70 is green. Values
    // outside 0 to 100 are not refused; a negative one is red and 120 is green.
    if (procent < 40)
        return NivelProcent::Rosu;
    return procent < 70 ? NivelProcent::Portocaliu : NivelProcent::Verde;
}

QString culoareNivel(NivelProcent nivel)
{
    switch (nivel) {
    case NivelProcent::Rosu:
        return u"#E53935"_s;
    case NivelProcent::Portocaliu:
        return u"#FB8C00"_s;
    case NivelProcent::Verde:
        // Green leaves the switch for the common return, so the function gives a colour on every
        // path. With no default label, a compiler can warn when a new band is added and not
        // handled.
        break;
    }
    return u"#43A047"_s;
}

// ---- templates

QList<GrupSabloane> grupeazaSabloane(const QList<QJsonObject> &sabloane, const QString &cautare)
{
    // Indexed by type code so that the catalogue, not the server's order, drives the result. When
    // two templates share a code the later one replaces the earlier, and a template whose code is
    // not in the catalogue is never looked up and drops out.
    QHash<QString, QJsonObject> dupaCod;
    for (const QJsonObject &s : sabloane)
        dupaCod.insert(json::text(s, u"tip_document"), s);
    // A search made of spaces alone becomes empty here and counts as no search.
    const QString cautat = cautare.trimmed().toLower();
    QList<GrupSabloane> grupe;
    for (const SectiuneCatalog &sectiune : sectiuniCatalog()) {
        // During a search each remaining group starts open, so the matches are visible at once;
        // otherwise section "b" alone does.
        GrupSabloane grup{sectiune, {}, !cautat.isEmpty() || sectiune.cod == u"b"};
        for (const TipCatalog &tip : tipuriCatalog()) {
            if (tip.sectiune != sectiune.cod || !dupaCod.contains(tip.cod))
                continue;
            // The contains test above guarantees that this lookup finds an entry and does not
            // insert an empty one. The reference holds because the hash is not changed while it is
            // in use.
            const QJsonObject &s = dupaCod[tip.cod];
            // The code is searched as well as the official name, so "pii" finds that template even
            // if its name spells the words out.
            if (!cautat.isEmpty() && !json::text(s, u"denumire_oficiala").toLower().contains(cautat)
                && !tip.cod.toLower().contains(cautat))
                continue;
            grup.sabloane.append(s);
        }
        if (!grup.sabloane.isEmpty())
            grupe.append(grup);
    }
    return grupe;
}

QString faptteSablon(const QJsonObject &sablon, bool diriginte, const QString &clasaDiriginte)
{
    // A missing flag, or one that is not a JSON boolean, reads as false and gives the text without
    // AI.
    QStringList fapte{sablon.value(u"foloseste_ai"_s).toBool() ? u"AI"_s : u"Auto (fără AI)"_s};
    // The default covers a missing key; a key that is present is used with the text it has. "all"
    // adds nothing to the line, while "V,VI" adds "Doar: V,VI".
    const QString clase = sablon.contains(u"clase_aplicabile"_s) ? json::text(sablon, u"clase_aplicabile") : u"all"_s;
    if (clase != u"all")
        fapte.append(u"Doar: "_s + clase);
    // Types reserved for form tutors get one more part: the tutor's class, or the warning that a
    // tutor is needed. The class name is read only when diriginte is true.
    if (esteTipDiriginte(json::text(sablon, u"tip_document")))
        fapte.append(diriginte ? u"Clasa ta: "_s + clasaDiriginte : u"NECESITĂ DIRIGINTE"_s);
    return fapte.join(u" · "_s);
}

bool sablonBlocat(const QString &cod, bool diriginte)
{
    // The same test as in faptteSablon, so a template is locked exactly when its line carries the
    // tutor warning.
    return esteTipDiriginte(cod) && !diriginte;
}

// ---- the teacher's documents

QList<QJsonObject> filtreazaSiSorteaza(const QList<QJsonObject> &documente, const FiltreDocumente &filtre)
{
    // A document must pass all the filters that are set, and an empty one lets everything through.
    // Type, class and year are compared exactly, while the search looks for a part of the pupil's
    // name, the CNP or the title, in any case.
    const QString cautat = filtre.cautare.trimmed().toLower();
    QList<QJsonObject> pastrate;
    for (const QJsonObject &d : documente) {
        if (!filtre.tip.isEmpty() && json::text(d, u"tip") != filtre.tip)
            continue;
        if (!filtre.clasa.isEmpty() && json::text(d, u"clasa") != filtre.clasa)
            continue;
        if (!filtre.an.isEmpty() && json::text(d, u"anul_scolar") != filtre.an)
            continue;
        if (!cautat.isEmpty() && !json::text(d, u"nume_elev").toLower().contains(cautat)
            && !json::text(d, u"cnp_elev").toLower().contains(cautat)
            && !json::text(d, u"titlu").toLower().contains(cautat))
            continue;
        pastrate.append(d);
    }
    const QString &s = filtre.sortare;
    const auto cheie = [](const QJsonObject &d, QStringView k) { return json::text(d, k); };
    // The stable sort keeps documents with equal keys in the order they came in. Each branch must
    // remain a strict comparison: with "<=" two equal keys would each come before the other, which
    // std::stable_sort does not allow.
    std::stable_sort(pastrate.begin(), pastrate.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        // Timestamps are compared as text, which matches time order as long as they are written
        // year first, with padded numbers, as in "2026-03-05 14:20:00".
        if (s == u"data_asc")
            return cheie(a, u"generat_la") < cheie(b, u"generat_la");
        // Names go through the Romanian comparison, because plain character order would put
        // letters such as "Ș" after "Z".
        if (s == u"nume_asc")
            return comparaNumeRo(cheie(a, u"nume_elev"), cheie(b, u"nume_elev")) < 0;
        // Plain character order, so "IX" comes before "V".
        if (s == u"clasa_asc")
            return cheie(a, u"clasa") < cheie(b, u"clasa");
        // Newest first is the answer for "data_desc" and also for any sort word not recognised
        // above.
        return cheie(a, u"generat_la") > cheie(b, u"generat_la");
    });
    return pastrate;
}

QStringList valoriDistincte(const QList<QJsonObject> &documente, const QString &cheie)
{
    QStringList valori;
    for (const QJsonObject &d : documente) {
        const QString v = json::text(d, cheie);
        if (!v.isEmpty() && !valori.contains(v))
            valori.append(v);
    }
    std::sort(valori.begin(), valori.end());
    return valori;
}

QString denumireTip(const QString &tip, const QList<QJsonObject> &sabloane)
{
    // The first template of the type gives the name. A type with no template shows its code, so
    // the card does not lose its title.
    for (const QJsonObject &s : sabloane)
        if (json::text(s, u"tip_document") == tip)
            return json::text(s, u"denumire_oficiala");
    return tip;
}

QString linieElev(const QJsonObject &doc)
{
    const QString elev = json::text(doc, u"nume_elev");
    // Without a pupil's name the whole line is dropped, even when a class or CNP is present.
    if (elev.isEmpty())
        return {};
    QString linie = u"👤 "_s + elev + u' ';
    if (!json::isAbsent(doc.value(u"clasa"_s)))
        linie += u'(' + json::text(doc, u"clasa") + u')';
    const QString cnp = json::text(doc, u"cnp_elev");
    if (!cnp.isEmpty())
        linie += u" · CNP "_s + cnp;
    return linie;
}

QString linieAnDataMarime(const QJsonObject &doc)
{
    const QString an = json::isAbsent(doc.value(u"anul_scolar"_s)) ? u"—"_s : json::text(doc, u"anul_scolar");
    // Cuts fractions of a second: "2026-05-04 10:15:30.123" becomes "2026-05-04 10:15:30", and a
    // text without a dot stays whole.
    const QString generat = json::text(doc, u"generat_la").section(u'.', 0, 0);
    QString marime;
    // Bytes are rounded to the nearest KB, halves upwards: 1536 bytes are 1.5 and show as "2 KB",
    // 400 bytes show as "0 KB". Without a size the icon stands alone.
    if (!json::isAbsent(doc.value(u"marime_bytes"_s)))
        marime = QString::number(std::lround(doc.value(u"marime_bytes"_s).toDouble() / 1024.0)) + u" KB"_s;
    return u"📅 An "_s + an + u" · 🕐 "_s + generat + u" · 📄 "_s + marime;
}

QString linieInregistrare(const QJsonObject &doc)
{
    const QString nr = json::text(doc, u"nr_inregistrare");
    const QString data = json::text(doc, u"data_inregistrare");
    // The line goes away when both halves are missing, the zero date counting as missing. With one
    // half present the other gets its placeholder: a dash for the number, "__.__.____" for the
    // date.
    if (nr.isEmpty() && (data.isEmpty() || data == u"0000-00-00"))
        return {};
    const std::optional<QString> dataDb = json::optionalText(doc, u"data_inregistrare");
    return u"📋 Nr.înreg: "_s + (nr.isEmpty() ? u"—"_s : nr) + u" din "_s + _formatDataDB(dataDb);
}

QString adresaHtmlEditabil(const QString &calePdf)
{
    // Four characters are cut whatever their case, so "plan.PDF" gives "plan_editabil.html". An
    // address that ends in anything else, such as a query after ".pdf", comes back unchanged.
    if (calePdf.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        return calePdf.left(calePdf.size() - 4) + u"_editabil.html"_s;
    return calePdf;
}

QString _formatDataDB(const std::optional<QString> &data)
{
    if (!data || data->isEmpty() || *data == u"0000-00-00")
        return u"__.__.____"_s;
    // The first ten characters drop the time of day, and the three pieces are then joined in
    // reverse. A text that does not split in three is returned whole: "martie-2026" is cut to
    // "martie-202", gives two pieces and falls through.
    if (data->contains(u'-') && data->size() >= 10) {
        const QStringList bucati = data->left(10).split(u'-');
        if (bucati.size() == 3)
            return bucati[2] + u'.' + bucati[1] + u'.' + bucati[0];
    }
    return *data;
}

// ---- the status

bool implementat(const QJsonValue &valoare)
{
    // The types are checked first because a text "1" must not pass; neither does a number such as
    // 2.
    return (valoare.isBool() && valoare.toBool()) || (valoare.isDouble() && valoare.toDouble() == 1.0);
}

QString linieStareTip(const QJsonObject &tip)
{
    // A type with documents shows their count and last date; one without shows how important it
    // is.
    if (tip.value(u"exista"_s).toBool()) {
        // The plural starts at two: 0 and 1 give "0 doc" and "1 doc", 2 gives "2 docs".
        const int n = json::looseInt(tip.value(u"nr_docs"_s));
        QString linie = QString::number(n) + u" doc"_s + (n >= 2 ? u"s"_s : QString());
        const QString ultima = json::text(tip, u"ultima_data");
        if (!ultima.isEmpty())
            linie += u" · "_s + ultima;
        return linie;
    }
    const QString importanta = json::text(tip, u"importanta");
    if (importanta == u"obligatoriu")
        return u"OBLIG · lipsește"_s;
    // Other importance words are shown in capitals as the server sent them; a missing one leaves
    // the text empty.
    return importanta.toUpper();
}

// ---- scanned files

QString mimeScan(const QString &numeFisier)
{
    // The type is judged by the name's last part, not by the content. Anything other than "pdf" or
    // "png" is declared JPEG, including a name without a dot, which is taken whole as its own
    // extension.
    const QString ext = numeFisier.section(u'.', -1).toLower();
    if (ext == u"pdf")
        return u"application/pdf"_s;
    if (ext == u"png")
        return u"image/png"_s;
    return u"image/jpeg"_s;
}

QString textPreaMareScan(qint64 octeti)
{
    // The conversion to double keeps the decimals: 3145728 bytes give "3.00". Just above the limit
    // the rounding shows: 2097153 bytes are refused with "2.00 MB" in the text.
    return u"Fișier prea mare ("_s + QString::number(double(octeti) / 1024.0 / 1024.0, 'f', 2)
           + u" MB). Maxim 2 MB."_s;
}

std::optional<QString> refuzScanMetadate(qint64 octeti)
{
    if (octeti > kMaxScan)
        return textPreaMareScan(octeti);
    return std::nullopt;
}

} // namespace portofoliu
