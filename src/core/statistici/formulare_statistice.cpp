/*
 * Holds the fixed list of statistical forms with their chapters, and works out for a chapter which
 * kind of table it has and under which key its data goes. `construiesteFormulare` marks a chapter
 * by filling one of five text fields; `tipTabel` reads those marks, and `cheieDate` builds the key
 * from the mark and, for some kinds, from the form's level and moment. Level and moment are
 * derived from the display texts `isced` and `moment`, so rewording those can change the keys.
 * `_v` stands apart and reads counts from a reply.
 */
#include "core/statistici/formulare_statistice.h"

#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace statistici {

// The references point to function-local statics, so callers may keep them while the program runs.
// `manual` is also the answer for a value outside the listed cases.
const InfoSursa &infoSursa(_Sursa sursa)
{
    static const InfoSursa catalog{QColor(0xFF2E7D32), u"Catalog Veridan (după corigențe)"_s,
                                   u"• Lumora Veridan generat după corigențe (situația școlară)"_s};
    static const InfoSursa import400{QColor(0xFF00897B), u"Import raport 400 (statistici)"_s,
                                     u"• Importă raportul SIIIR 400 actualizat (butonul „Import raport 400\" de sus)"_s};
    static const InfoSursa bac{QColor(0xFF3949AB), u"Import bac (ambele sesiuni, după contestații)"_s,
                               u"• Importă rezultatele la bac (butonul „Import bac\"), AMBELE sesiuni (iulie/august), după contestații"_s};
    static const InfoSursa manual{QColor(0xFF757575), u"Se completează manual"_s,
                                  u"• Se completează manual (nu există în datele VERIDAN)"_s};
    switch (sursa) {
    case _Sursa::catalogCorigente:
        return catalog;
    case _Sursa::import400:
        return import400;
    case _Sursa::bacDiplome:
        return bac;
    case _Sursa::manual:
        break;
    }
    return manual;
}

// The list is written by hand: a new source has to be added here as well as in `infoSursa`.
QList<_Sursa> toateSursele()
{
    return {_Sursa::catalogCorigente, _Sursa::import400, _Sursa::bacDiplome, _Sursa::manual};
}

// Only the part of `isced` before the first blank is used: "Liceal (ISCED 3)" under "Sc.4.2" gives
// "Sc.4.2", a line break and "Liceal". "Primar+Gimnazial" survives whole because it contains no
// blank.
QString _Form::eticheta() const
{
    return cod + u'\n' + isced.section(u' ', 0, 0);
}

namespace {

// The last five values stay empty. A chapter that is to have a table gets its mark from the caller
// afterwards; without one, `tipTabel` answers `Niciunul`.
_Cap capFaraTabel(QString cod, QString titlu, QList<_Sursa> surse, QString descriere)
{
    return _Cap{std::move(cod), std::move(titlu), std::move(surse), std::move(descriere), {}, {}, {}, {}, {}};
}

// `dim` is both the mark for a `Dim` table and the second part of its data key, so it must be the
// name the data is asked by, not a display text.
_Cap capDim(QString cod, QString titlu, QString descriere, QString dim)
{
    _Cap cap = capFaraTabel(std::move(cod), std::move(titlu), {_Sursa::import400}, std::move(descriere));
    cap.dim = std::move(dim);
    return cap;
}

QList<_Form> construiesteFormulare()
{
    const QString liceal = u"Învățământ liceal"_s;
    const QString primarGimn = u"Învățământ primar și gimnazial"_s;
    const QString sfarsit = u"sfârșitul anului"_s;
    const QString inceput = u"începutul anului"_s;
    // `codNivel` tests for the leading "Liceal" of this text, and `_momentForm` looks for
    // "început" in the moment texts above.
    const QString iscedLiceal = u"Liceal (ISCED 3)"_s;
    const QString iscedPg = u"Primar+Gimnazial (ISCED 1+2)"_s;

    _Cap sc42Cap1 = capFaraTabel(u"Cap.1"_s, u"Elevi după situația școlară"_s, {_Sursa::catalogCorigente},
                                 u"Pe clase (IX–XIII) + TOTAL: înscriși la început, veniți/transferați, abandon, alte "
                                 u"situații, promovați, repetenți — fiecare cu „din care feminin”."_s);
    // This text is itself the data key, returned unchanged by `cheieDate`; the form is not added
    // to it, so each form needs its own value.
    sc42Cap1.raport = u"sc42_cap1"_s;
    _Cap sc42Cap3 = capFaraTabel(u"Cap.3"_s, u"Reușiți la bac pe specializări"_s, {_Sursa::bacDiplome},
                                 u"Pe specializare: prezentați + reușiți la bac (din importul bac). Promovați/absolvenți "
                                 u"(din catalog) — ulterior."_s);
    // Gives the key "bacdim|specializare", with no level or moment in it. Two chapters with the
    // same `bacDim` would share one key, even across forms.
    sc42Cap3.bacDim = u"specializare"_s;
    _Cap sc42Cap4 = capFaraTabel(u"Cap.4"_s, u"Reușiți la bac pe forme de învățământ"_s, {_Sursa::bacDiplome},
                                 u"Pe formă de învățământ: prezentați + reușiți la bac (din importul bac). Pe vârste — "
                                 u"ulterior."_s);
    sc42Cap4.bacDim = u"forma"_s;
    _Cap sc42Cap5 = capFaraTabel(u"Cap.5"_s, u"Rezultatele examenului de bacalaureat"_s, {_Sursa::bacDiplome},
                                 u"Prezentați / reușiți (total + feminin), din care din anul curent. Din importul bac "
                                 u"(ambele sesiuni, după contestații)."_s);
    // `tipTabel` compares this mark for equality, so any other text would leave the chapter
    // without a table. The same holds for `varste`.
    sc42Cap5.bacCap5 = u"bac_cap5"_s;

    _Form sc42{u"Sc.4.2"_s, liceal, sfarsit, iscedLiceal,
               {sc42Cap1,
                capDim(u"Cap.2"_s, u"Elevi (din România) pe etnii"_s,
                       u"Pe etnie (naționalitatea din raportul 400): total + feminin. (Promovați/repetenți pe etnie — "
                       u"ulterior.)"_s,
                       u"nationalitate"_s),
                sc42Cap3, sc42Cap4, sc42Cap5,
                capFaraTabel(u"Cap.6"_s, u"Biblioteca școlară"_s, {_Sursa::manual},
                             u"Titluri, volume, colecții electronice. Nu există în catalog."_s),
                capFaraTabel(u"Cap.7"_s, u"Utilizarea bibliotecii"_s, {_Sursa::manual}, u"Utilizatori, tranzacții, vizite."_s),
                capFaraTabel(u"Cap.8"_s, u"Personalul bibliotecii"_s, {_Sursa::manual},
                             u"Pe grupe de vârstă și nivel de instruire."_s)}};

    _Cap sc41Cap3 = capFaraTabel(u"Cap.3"_s, u"Elevi pe vârste și clase"_s, {_Sursa::import400},
                                 u"Cross-tab vârstă × clasă (IX–XIII), total + feminin. Din raportul 400."_s);
    sc41Cap3.varste = u"varste_nivel"_s;
    // The listed sources do not decide whether a chapter has a table: Cap.1 names `import400` but
    // carries no mark, while Cap.3 with the same source has one.
    _Form sc41{u"Sc.4.1"_s, liceal, inceput, iscedLiceal,
               {capFaraTabel(u"Cap.1"_s, u"Elevi înscriși pe specializări"_s, {_Sursa::import400},
                             u"Pe specializare × clasă (IX–XIII): nr. clase, total, feminin."_s),
                capFaraTabel(u"Cap.2"_s, u"Elevi în clasa a IX-a pentru prima oară, pe specializări"_s,
                             {_Sursa::import400}, u"Cls. IX prima oară, din care din promoția curentă."_s),
                sc41Cap3,
                capFaraTabel(u"Cap.4"_s, u"Elevi în clasa a IX-a pentru prima oară, pe vârste"_s, {_Sursa::import400},
                             u"Cls. IX prima oară pe vârste."_s),
                capDim(u"Cap.5"_s, u"Elevi înscriși după etnie"_s, u"Naționalitatea din raportul 400."_s,
                       u"nationalitate"_s),
                capDim(u"Cap.6"_s, u"Elevi înscriși pe limbi de predare"_s, u"Limba de predare din raportul 400."_s,
                       u"limba_predare"_s),
                capDim(u"Cap.7"_s, u"Prima limbă modernă"_s, u"Prima limbă modernă, din raportul 400."_s,
                       u"limba_moderna_1"_s),
                capDim(u"Cap.8"_s, u"A doua limbă modernă"_s, u"A doua limbă modernă, din raportul 400."_s,
                       u"limba_moderna_2"_s),
                capFaraTabel(u"Cap.10"_s, u"Elevi după numărul limbilor moderne, pe vârste"_s, {_Sursa::import400},
                             u"Pe vârstă."_s),
                capFaraTabel(u"Cap.11"_s, u"Personalul pe categorii"_s, {_Sursa::manual},
                             u"Didactic / conducere / auxiliar / administrativ."_s),
                capFaraTabel(u"Cap.12"_s, u"Personalul didactic pe grupe de vârstă"_s, {_Sursa::manual},
                             u"Pe grupe de vârstă."_s),
                capFaraTabel(u"Cap.13"_s, u"Baza materială"_s, {_Sursa::manual}, u"Săli, laboratoare, IT, internet."_s)}};

    _Cap sc22Cap1 = capFaraTabel(u"Cap.1"_s, u"Elevi după situația școlară"_s, {_Sursa::catalogCorigente},
                                 u"Pe clase (pregătitoare, I–VIII) + TOTAL: înscriși la început, veniți/transferați, "
                                 u"abandon, alte situații, promovați, repetenți — fiecare cu „din care feminin”. Același "
                                 u"calcul ca la liceal, din catalog."_s);
    sc22Cap1.raport = u"sc22_cap1"_s;
    // Chapter codes such as "Cap.2" repeat between forms, so a code identifies a chapter only
    // together with its form. The two ethnicity chapters at year's end share `dim` and differ in
    // the key by level: "primargimn" here, "liceal" for Sc.4.2.
    _Form sc22{u"Sc.2.2"_s, primarGimn, sfarsit, iscedPg,
               {sc22Cap1,
                capDim(u"Cap.2"_s, u"Elevi pe etnii"_s, u"Naționalitatea din raportul 400."_s, u"nationalitate"_s),
                capFaraTabel(u"—"_s, u"Restul capitolelor (personal, bibliotecă etc.)"_s, {_Sursa::manual},
                             u"Structură de extras din formularul oficial Sc.2.2 (nu îl am încă)."_s)}};

    _Form sc21{u"Sc.2.1"_s, primarGimn, inceput, iscedPg,
               {capFaraTabel(u"Cap.1"_s, u"Elevi înscriși pe clase"_s, {_Sursa::import400},
                             u"Analog Sc.4.1, pe clase I–VIII. Structură exactă de confirmat din formularul oficial "
                             u"Sc.2.1."_s),
                capFaraTabel(u"—"_s, u"Etnie, limbi, personal, bază materială"_s, {_Sursa::import400, _Sursa::manual},
                             u"Structură de extras din formularul oficial Sc.2.1 (nu îl am încă)."_s)}};

    return {sc42, sc41, sc22, sc21};
}

} // namespace

// Built on the first call and shared from then on; references into the list stay valid because it
// is never changed.
const QList<_Form> &formulare()
{
    static const QList<_Form> toate = construiesteFormulare();
    return toate;
}

// Any text that does not start with "Liceal" counts as "primargimn", an empty one included.
QString codNivel(const _Form &form)
{
    return form.isced.startsWith(u"Liceal"_s) ? u"liceal"_s : u"primargimn"_s;
}

// The search is case-sensitive and needs the "î"; whatever does not match falls to "sfarsit".
QString _momentForm(const _Form &form)
{
    return form.moment.contains(u"început"_s) ? u"inceput"_s : u"sfarsit"_s;
}

// The first mark found wins, so if a chapter had both `raport` and `dim` it would be `Cap1`.
// `cheieDate` switches on this result, which keeps kind and key in step.
TipTabel tipTabel(const _Cap &cap)
{
    if (!cap.raport.isEmpty())
        return TipTabel::Cap1;
    if (cap.bacCap5 == u"bac_cap5")
        return TipTabel::BacCap5;
    if (!cap.bacDim.isEmpty())
        return TipTabel::BacDim;
    if (cap.varste == u"varste_nivel")
        return TipTabel::VarsteNivel;
    if (!cap.dim.isEmpty())
        return TipTabel::Dim;
    return TipTabel::Niciunul;
}

// Cap.3 of Sc.4.1 gives "varste|liceal|inceput" and its Cap.5 gives
// "dim|nationalitate|liceal|inceput". A chapter without a table gives an empty string.
QString cheieDate(const _Form &form, const _Cap &cap)
{
    switch (tipTabel(cap)) {
    case TipTabel::Cap1:
        return cap.raport;
    case TipTabel::BacCap5:
        return u"bac_cap5"_s;
    case TipTabel::BacDim:
        return u"bacdim|"_s + cap.bacDim;
    case TipTabel::VarsteNivel:
        return u"varste|"_s + codNivel(form) + u'|' + _momentForm(form);
    case TipTabel::Dim:
        return u"dim|"_s + cap.dim + u'|' + codNivel(form) + u'|' + _momentForm(form);
    case TipTabel::Niciunul:
        break;
    }
    return {};
}

// Fractions are cut toward zero: 12.9 gives 12 and -3.7 gives -3. An absent key, a null or a
// number held as text such as "12" gives 0, so the caller cannot tell these from a real zero.
int _v(const QJsonObject &obj, QStringView key)
{
    const QJsonValue value = obj.value(key);
    if (!value.isDouble())
        return 0;
    const double d = std::trunc(value.toDouble());
    // Converting a double outside the range of int is undefined behaviour, so the check must come
    // before the cast. The bound lies a little below the largest 32-bit int: 2.1e9 would fit but
    // still gives 0.
    if (!std::isfinite(d) || std::fabs(d) > 2.0e9)
        return 0;
    return static_cast<int>(d);
}

} // namespace statistici
