/*
 * Turns a document type code into the questions the fixed wizard asks and the JSON it sends.
 * reguliTip is the single source of the flags: campuriDetalii, pasiWizard and _campuriSpecifice
 * each call it again for the same code, so the screen and the payload follow the same rules. The
 * code and label lists are function-local statics handed out by reference, and some of them are
 * tied to each other or to DetaliiDocument by position. Nothing else is shared, so call order does
 * not matter.
 */
#include "core/portofoliu/reguli_documente.h"

#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace portofoliu {

// An unknown code is not refused. It gets the general form: class and pupil, period and optional
// context, with no subject and no details step.
ReguliTip reguliTip(const QString &t)
{
    ReguliTip r;
    r.disciplina = QStringList{u"pii"_s, u"fisa_progres"_s, u"observatii_consolidate"_s, u"raport_descriptiv"_s,
                               u"fisa_observare_lectie"_s}
                       .contains(t);
    // The period and pupil flags list the exceptions, so a new type asks for both until it is
    // added here. The subject flag works the other way and stays off until its code is listed.
    r.perioada = !QStringList{u"observatie_prescolar"_s,    u"plan_managerial_diriginte"_s,
                              u"convocare_sedinta_parinti"_s, u"adeverinta_participare"_s,
                              u"fisa_observare_lectie"_s,    u"raport_final_diriginte"_s,
                              u"notificare_parinti"_s}
                      .contains(t);
    r.elev = !QStringList{u"plan_managerial_diriginte"_s, u"fisa_observare_lectie"_s, u"adeverinta_participare"_s,
                          u"convocare_sedinta_parinti"_s, u"raport_final_diriginte"_s}
                  .contains(t);
    r.categoriePii = t == u"pii"_s;
    r.contextObligatoriu = t == u"notificare_parinti"_s;
    r.tema = QStringList{u"plan_managerial_diriginte"_s, u"convocare_sedinta_parinti"_s, u"adeverinta_participare"_s,
                         u"fisa_observare_lectie"_s}
                 .contains(t);
    r.ces = t == u"pei"_s || t == u"raport_evaluare_ces"_s;
    r.gardner = t == u"orientare"_s || t == u"recomandare_universitate"_s;
    r.context = t != u"convocare_sedinta_parinti"_s;
    r.cadruObservat = t == u"fisa_observare_lectie"_s;
    r.dataActivitate = t == u"adeverinta_participare"_s;
    // Computed last because it reads the flags set above. The observed teacher and the activity
    // date need no term of their own, since both of their types also have a theme.
    r.pasDetalii = t == u"pii"_s || t == u"notificare_parinti"_s || r.gardner || r.ces || r.tema;
    return r;
}

QStringList campuriDetalii(const QString &t)
{
    const ReguliTip r = reguliTip(t);
    QStringList c;
    // Without a details step the list is empty even though the context flag is usually true. With
    // one, "adeverinta_participare" gives tema, data_activitate, rol_participare, context, and
    // "convocare_sedinta_parinti" gives tema alone.
    if (!r.pasDetalii)
        return c;
    if (r.categoriePii)
        c << u"categorie"_s;
    if (r.gardner)
        c << u"gardner"_s;
    if (r.ces)
        c << u"ces"_s;
    if (r.tema)
        c << u"tema"_s;
    if (r.cadruObservat)
        c << u"cadru_observat"_s;
    if (r.dataActivitate)
        c << u"data_activitate"_s << u"rol_participare"_s;
    if (r.context)
        c << u"context"_s;
    return c;
}

QStringList pasiWizard(const QString &t, bool foloseste_ai)
{
    const ReguliTip r = reguliTip(t);
    // The number of steps varies from two to four: "raport_final_diriginte" has just the class and
    // the confirmation, "plan_managerial_diriginte" adds the details, and "pii" has all four.
    QStringList p{r.elev ? u"Selectează clasa și elevul"_s : u"Selectează clasa"_s};
    if (r.disciplina || r.perioada)
        p << u"Disciplină / Perioadă"_s;
    if (r.pasDetalii)
        p << (t == u"notificare_parinti"_s ? u"Descrierea situației *"_s : u"Detalii specifice"_s);
    p << (foloseste_ai ? u"Confirmare + generare AI"_s : u"Confirmare + generare"_s);
    return p;
}

QString _infoFaraElev(const QString &t)
{
    if (t == u"plan_managerial_diriginte"_s)
        return u"Planul managerial e pentru ÎNTREAGA CLASĂ (toți elevii) — nu se selectează un elev specific."_s;
    if (t == u"fisa_observare_lectie"_s)
        return u"Fișa de observare ține de un CADRU DIDACTIC + lecție (nu de un elev anume)."_s;
    if (t == u"adeverinta_participare"_s)
        return u"Adeverința de participare ține de o ACTIVITATE/PROIECT. Poți completa numele unui elev specific la "
               u"„Rol participare\" dacă e cazul."_s;
    if (t == u"convocare_sedinta_parinti"_s)
        return u"Convocarea e pentru părinții ÎNTREGII CLASE."_s;
    // Among the types without a pupil, "raport_final_diriginte" is the one that ends here.
    return u"Acest tip de document nu se referă la un elev specific."_s;
}

// The four codes are those for which reguliTip sets the theme flag; a further theme type would
// show an empty hint until it is added here.
QString _hintTemaPerTip(const QString &t)
{
    if (t == u"plan_managerial_diriginte"_s)
        return u"ex: dezvoltare colectivitate, prevenire absenteism, orientare școlară"_s;
    if (t == u"fisa_observare_lectie"_s)
        return u"ex: Aplicarea ecuațiilor de gradul I în viața reală"_s;
    if (t == u"adeverinta_participare"_s)
        return u"ex: Olimpiada de matematică etapa locală"_s;
    if (t == u"convocare_sedinta_parinti"_s)
        return u"ex: Discuții rezultate semestriale + activități viitoare"_s;
    return {};
}

const ListaCoduri &categoriiPii()
{
    static const ListaCoduri l{{u"remediere"_s, u"Remediere — corectare lacune"_s},
                               {u"consolidare"_s, u"Consolidare — întărire cunoștințe"_s},
                               {u"aprofundare"_s, u"Aprofundare — gândire critică"_s},
                               {u"aplicare"_s, u"Aplicare — situații din viața reală"_s}};
    return l;
}

// The code "altul" is also the initial value of DetaliiDocument::tipCes, so renaming it here means
// renaming it there.
const ListaCoduri &tipuriCes()
{
    static const ListaCoduri l{{u"dizabilitate_intelectuala"_s, u"Dizabilitate intelectuală"_s},
                               {u"tulburari_invatare"_s, u"Tulburări de învățare (dislexie, discalculie, etc.)"_s},
                               {u"tulburari_limbaj"_s, u"Tulburări de limbaj"_s},
                               {u"dizabilitate_fizica"_s, u"Dizabilitate fizică / neuromotorie"_s},
                               {u"dizabilitate_senzoriala"_s, u"Dizabilitate senzorială (văz/auz)"_s},
                               {u"tulburari_comportament"_s, u"Tulburări de comportament"_s},
                               {u"tsa"_s, u"Tulburări spectru autist (TSA)"_s},
                               {u"adhd"_s, u"ADHD"_s},
                               {u"supradotat"_s, u"Supradotat"_s},
                               {u"altul"_s, u"Alt tip CES"_s}};
    return l;
}

// The codes match those of perioadeSchema(), but the labels carry the months and the whole year
// comes last instead of first.
const ListaCoduri &perioadeFix()
{
    static const ListaCoduri l{{u"modul1"_s, u"Modulul I (sept-oct)"_s}, {u"modul2"_s, u"Modulul II (nov-dec)"_s},
                               {u"modul3"_s, u"Modulul III (ian-feb)"_s}, {u"modul4"_s, u"Modulul IV (mar-apr)"_s},
                               {u"modul5"_s, u"Modulul V (mai-iun)"_s},   {u"anual"_s, u"Anual (toate modulele)"_s}};
    return l;
}

// The order is bound to DetaliiDocument::scoruriGardner: score i belongs to entry i. The list and
// that array must both keep seven entries, because _campuriSpecifice runs over the list and
// indexes the array.
const ListaCoduri &inteligenteGardner()
{
    static const ListaCoduri l{{u"logico_matematic"_s, u"Logico-matematic"_s}, {u"lingvistic"_s, u"Lingvistic"_s},
                               {u"vizual_spatial"_s, u"Vizual-spațial"_s},     {u"kinestezic"_s, u"Kinestezic"_s},
                               {u"muzical"_s, u"Muzical"_s},                   {u"interpersonal"_s, u"Interpersonal"_s},
                               {u"intrapersonal"_s, u"Intrapersonal"_s}};
    return l;
}

// QJsonObject does not keep insertion order, so the order is held apart from the data. A key added
// to _campuriSpecifice needs a place here too.
const QStringList &ordineCampuriSpecifice()
{
    static const QStringList l{u"categorie"_s,    u"profil"_s,         u"observatii_diriginte"_s, u"observatii_consilier"_s,
                               u"tip_ces"_s,      u"nr_certificat_CJRAE"_s, u"tema"_s,           u"cadru_observat"_s,
                               u"data_activitate"_s, u"rol_participare"_s};
    return l;
}

const QStringList &ordineProfil()
{
    // Derived from the intelligences so that the two lists cannot drift apart; the free-text
    // interests follow the scores.
    static const QStringList l = [] {
        QStringList chei;
        for (const auto &[cheie, eticheta] : inteligenteGardner())
            chei.append(cheie);
        chei.append(u"interese_text"_s);
        return chei;
    }();
    return l;
}

QJsonObject _campuriSpecifice(const QString &t, const DetaliiDocument &d)
{
    const ReguliTip r = reguliTip(t);
    QJsonObject c;
    // A box is tested as typed and sent trimmed.
    const auto text = [&c](const QString &cheie, const QString &valoare) {
        // An untouched box sends no key, whereas one holding just spaces sends its key with an
        // empty string.
        if (!valoare.isEmpty())
            c.insert(cheie, valoare.trimmed());
    };
    if (t == u"pii"_s && !d.categoriePii.isEmpty())
        c.insert(u"categorie"_s, d.categoriePii);
    if (r.gardner) {
        QJsonObject profil;
        // Scores go out as whole numbers, halves rounded away from zero: 6.5 is sent as 7.
        for (qsizetype i = 0; i < inteligenteGardner().size(); ++i)
            profil.insert(inteligenteGardner()[i].first, static_cast<int>(std::lround(d.scoruriGardner[i])));
        // Unlike the two observation boxes below, the interests are sent even when empty, so the
        // profile has the same eight keys each time.
        profil.insert(u"interese_text"_s, d.textInterese.trimmed());
        c.insert(u"profil"_s, profil);
        text(u"observatii_diriginte"_s, d.textObsDiriginte);
        text(u"observatii_consilier"_s, d.textObsConsilier);
    }
    if (r.ces) {
        // Sent without a test, since the field starts as "altul" and so has a value before the
        // teacher chooses one.
        c.insert(u"tip_ces"_s, d.tipCes);
        text(u"nr_certificat_CJRAE"_s, d.textCertificatCjrae);
    }
    if (r.tema)
        text(u"tema"_s, d.textTema);
    if (t == u"fisa_observare_lectie"_s)
        text(u"cadru_observat"_s, d.textCadruObservat);
    if (t == u"adeverinta_participare"_s) {
        text(u"data_activitate"_s, d.textDataActivitate);
        text(u"rol_participare"_s, d.textRolParticipare);
    }
    return c;
}

// The order carries meaning: esteTipDiriginte takes a stretch of this list, so a code placed
// between its two end points becomes a form-tutor type.
const QStringList &tipuriGenerate()
{
    static const QStringList l{
        u"cv_europass"_s, u"declaratie_anexa2"_s, u"planificare_calendaristica"_s, u"pii"_s, u"fisa_progres"_s,
        u"raport_descriptiv"_s, u"observatii_consolidate"_s, u"observatie_prescolar"_s, u"pei"_s,
        u"curriculum_adaptat"_s, u"proiect_lectie"_s, u"plan_remedial"_s, u"fise_lucru_diferentiate"_s,
        u"instrumente_evaluare"_s, u"centralizator_examene"_s, u"adeverinta_participare"_s,
        u"planificare_extracurriculara"_s, u"raport_program_national"_s, u"promovare_oferta"_s,
        u"fisa_psihopedagogica"_s, u"raport_evaluare_ces"_s, u"plan_managerial_diriginte"_s,
        u"raport_final_diriginte"_s, u"convocare_sedinta_parinti"_s, u"notificare_parinti"_s, u"orientare"_s,
        u"recomandare_universitate"_s, u"plan_absenteism"_s, u"plan_consiliere_abandon"_s, u"pv_sedinta_parinti"_s,
        u"evidenta_elevi_sprijin"_s, u"grafic_consultatii_parinti"_s, u"informare_regulamente"_s,
        u"fisa_observare_lectie"_s, u"lista_publicatii"_s, u"fise_activitati_metodice"_s};
    return l;
}

bool esteTipDiriginte(const QString &t)
{
    // The range is inclusive and covers indexes 21 to 32, twelve types. An unknown code has index
    // -1, falls below the range and gives false.
    const qsizetype i = tipuriGenerate().indexOf(t);
    return i >= tipuriGenerate().indexOf(u"plan_managerial_diriginte"_s)
           && i <= tipuriGenerate().indexOf(u"informare_regulamente"_s);
}

} // namespace portofoliu
