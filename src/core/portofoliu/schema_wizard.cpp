/*
 * Reads a wizard described by a JSON schema, holds what the teacher enters, and turns it into
 * checks, summary lines and the outgoing fields. SchemaWizard::citeste parses the schema into
 * steps, and CampuriWizard is then built on it and gives the fields their starting values. Text
 * kinds live in m_texte and other kinds in m_valori, both by field key, and esteTipText decides
 * which store a field uses in every method. Validation, summary and payload read those stores
 * separately, so a new field kind has to be considered in each of them.
 */
#include "core/portofoliu/schema_wizard.h"

#include "foundation/json_util.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace portofoliu {

namespace {

// Just a JSON true counts; the text "true" or the number 1 leaves a flag off.
bool esteAdevaratSchema(const QJsonValue &v)
{
    return v.isBool() && v.toBool();
}

// Gives one text for a value whether the schema wrote it as a string or, say, a number; an absent
// one becomes an empty string, which callers take as "not given".
QString textSchema(const QJsonObject &o, const QString &cheie)
{
    const QJsonValue v = o.value(cheie);
    return json::isAbsent(v) ? QString() : json::textForm(v);
}

// A chosen syllabus is recognised by its id alone. The same field may instead hold an uploaded
// file, which esteFisierIncarcat recognises by its non-empty "base64".
bool esteAlegerePrograma(const QJsonValue &v)
{
    return v.isObject() && v.toObject().contains(u"programa_id"_s) && !json::isAbsent(v.toObject().value(u"programa_id"_s));
}

bool esteFisierIncarcat(const QJsonValue &v)
{
    return v.isObject() && !textSchema(v.toObject(), u"base64"_s).isEmpty();
}

QString mesajObligatoriu(const QJsonObject &camp)
{
    return u"Câmp obligatoriu: «"_s + etichetaCamp(camp) + u"»"_s;
}

// An option may be an object or a plain value. {"valoare":"a"} gives value and label "a", an
// object with neither gives an empty value labelled with a dash, and null gives an empty value
// labelled as unspecified.
OptiuneCamp optiuneDin(const QJsonValue &element)
{
    if (element.isObject()) {
        const QJsonObject o = element.toObject();
        QString eticheta = textSchema(o, u"eticheta"_s);
        const QString valoare = textSchema(o, u"valoare"_s);
        if (eticheta.isEmpty())
            eticheta = valoare.isEmpty() ? u"—"_s : valoare;
        return {valoare, eticheta};
    }
    const QString text = element.isNull() ? QString() : json::textForm(element);
    return {text, text.isEmpty() ? u"— (nespecificat)"_s : text};
}

} // namespace

// ---- schema

SchemaWizard SchemaWizard::citeste(const QJsonObject &schema)
{
    // Missing or wrongly typed parts turn into empty objects and arrays, so an empty schema yields
    // no added steps and keeps the defaults declared in SchemaWizard.
    SchemaWizard s;
    const QJsonObject impl = schema.value(u"campuri_implicite"_s).toObject();
    s.necesitaElev = esteAdevaratSchema(impl.value(u"necesita_elev"_s));
    s.necesitaDisciplina = esteAdevaratSchema(impl.value(u"necesita_disciplina"_s));
    s.necesitaPerioada = esteAdevaratSchema(impl.value(u"necesita_perioada"_s));
    s.contextObligatoriu = esteAdevaratSchema(impl.value(u"context_extra_obligatoriu"_s));
    if (const QString p = textSchema(impl, u"perioada_default"_s); !p.isEmpty())
        s.perioadaDefault = p;
    if (const QString l = textSchema(impl, u"context_extra_label"_s); !l.isEmpty())
        s.contextLabel = l;
    const QJsonArray pasi = schema.value(u"pasi_aditionali"_s).toArray();
    for (qsizetype j = 0; j < pasi.size(); ++j) {
        // An entry that is not an object still makes a step, untitled and without fields, so step
        // numbers stay equal to positions in the schema. An untitled second step is called "Pas
        // 2".
        const QJsonObject o = pasi[j].toObject();
        PasAditional p;
        p.titluDat = textSchema(o, u"titlu"_s);
        p.titlu = p.titluDat.isEmpty() ? QString(u"Pas "_s + QString::number(j + 1)) : p.titluDat;
        p.descriere = textSchema(o, u"descriere"_s);
        for (const QJsonValue &c : o.value(u"campuri"_s).toArray())
            if (c.isObject())
                p.campuri.append(c.toObject());
        s.pasi.append(p);
    }
    return s;
}

int SchemaWizard::_totalPasi() const
{
    // The final step is always counted: two added steps and the standard one make four.
    return int(pasi.size()) + (_hasPasStandard() ? 1 : 0) + 1;
}

QString SchemaWizard::_tipPas(int k) const
{
    if (_hasPasStandard() && k == 0)
        return u"standard"_s;
    // With the standard step and two added ones, k = 0 to 3 gives "standard", "aditional:0",
    // "aditional:1" and "final". The number after the colon is the index into pasi, not the screen
    // position. An index past the end also gives "final".
    const int j = _hasPasStandard() ? k - 1 : k;
    return j < pasi.size() ? QString(u"aditional:"_s + QString::number(j)) : u"final"_s;
}

std::optional<QString> SchemaWizard::_validateazaPasFinal(const QString &textContext) const
{
    // The length is taken after trimming, so spaces at the ends do not help to reach 15. An empty
    // optional means the step may be left.
    if (contextObligatoriu && textContext.trimmed().size() < 15)
        return u"«"_s + contextLabel + u"» — minim 15 caractere obligatorii."_s;
    return std::nullopt;
}

const QList<std::pair<QString, QString>> &perioadeSchema()
{
    static const QList<std::pair<QString, QString>> l{
        {u"anual"_s, u"Anual (toate modulele)"_s}, {u"modul1"_s, u"Modulul I"_s},   {u"modul2"_s, u"Modulul II"_s},
        {u"modul3"_s, u"Modulul III"_s},           {u"modul4"_s, u"Modulul IV"_s}, {u"modul5"_s, u"Modulul V"_s}};
    return l;
}

QString etichetaPerioada(const QString &cod)
{
    for (const auto &[c, e] : perioadeSchema())
        if (c == cod)
            return e;
    // An unlisted code is shown as it stands rather than as an empty label.
    return cod;
}

// ---- field objects

QString cheieCamp(const QJsonObject &camp)
{
    return textSchema(camp, u"key"_s);
}

QString tipCamp(const QJsonObject &camp)
{
    const QString t = textSchema(camp, u"tip"_s);
    // A field without a kind is a text box, so it is stored and checked like one.
    return t.isEmpty() ? u"text"_s : t;
}

QString etichetaCamp(const QJsonObject &camp)
{
    const QString l = textSchema(camp, u"label"_s);
    return l.isEmpty() ? cheieCamp(camp) : l;
}

bool obligatoriu(const QJsonObject &camp)
{
    return esteAdevaratSchema(camp.value(u"obligatoriu"_s));
}

// Works by exclusion, so an unknown kind is handled as text. A new kind that is not text must be
// added to this list, or its values would be looked for in m_texte and never found in m_valori.
bool esteTipText(const QString &tip)
{
    static const QStringList altele{u"dropdown"_s, u"multi_select"_s, u"slider"_s,   u"boolean"_s,
                                    u"info"_s,     u"file_upload"_s,  u"programa"_s};
    return !altele.contains(tip);
}

// In this one document type the field "programa_fisier" counts as a syllabus field whatever kind
// the schema gives it. The document type is therefore needed alongside the field.
bool _eCampPrograma(const QJsonObject &camp, const QString &tipDocument)
{
    return tipCamp(camp) == u"programa"_s
           || (tipDocument == u"planificare_calendaristica"_s && cheieCamp(camp) == u"programa_fisier"_s);
}

QList<OptiuneCamp> optiuniDropdown(const QJsonObject &camp)
{
    QList<OptiuneCamp> l;
    for (const QJsonValue &e : camp.value(u"optiuni"_s).toArray())
        l.append(optiuneDin(e));
    return l;
}

QList<OptiuneCamp> optiuniMultiSelect(const QJsonObject &camp)
{
    // Plain values are taken as for a drop-down.
    return optiuniDropdown(camp);
}

// Either limit may be missing: 1 and 3 give "Selectează minim 1, maxim 3 opțiuni", a maximum alone
// drops the first half, and neither gives an empty string.
QString limiteMultiSelect(const QJsonObject &camp)
{
    const QJsonValue mn = camp.value(u"min_selectii"_s);
    const QJsonValue mx = camp.value(u"max_selectii"_s);
    if (json::isAbsent(mn) && json::isAbsent(mx))
        return {};
    QString t = u"Selectează "_s;
    if (!json::isAbsent(mn))
        t += u"minim "_s + json::textForm(mn);
    if (!json::isAbsent(mn) && !json::isAbsent(mx))
        t += u", "_s;
    if (!json::isAbsent(mx))
        t += u"maxim "_s + json::textForm(mx);
    return t + u" opțiuni"_s;
}

int LimiteSlider::incadreaza(int valoare) const
{
    // A fixed slider returns its minimum before std::clamp is reached, since clamp is undefined
    // when the lower bound is above the upper one.
    return fix() ? min : std::clamp(valoare, min, max);
}

// A limit that is not a number keeps its default from LimiteSlider. Fractions are cut toward zero,
// so 2.9 becomes 2.
LimiteSlider limiteSlider(const QJsonObject &camp)
{
    LimiteSlider l;
    if (camp.value(u"min"_s).isDouble())
        l.min = static_cast<int>(std::trunc(camp.value(u"min"_s).toDouble()));
    if (camp.value(u"max"_s).isDouble())
        l.max = static_cast<int>(std::trunc(camp.value(u"max"_s).toDouble()));
    return l;
}

// The explicit extension list wins, and MIME types are consulted just when it is missing or empty.
// The result has no duplicates, keeps the order of the source and is never empty.
QStringList extensiiAcceptate(const QJsonObject &camp)
{
    QStringList ext;
    const auto adauga = [&ext](const QString &e) {
        if (!e.isEmpty() && !ext.contains(e))
            ext.append(e);
    };
    const QJsonArray date = camp.value(u"extensii_acceptate"_s).toArray();
    if (!date.isEmpty()) {
        // Brings ".PDF" and "pdf" to the same form, so that the duplicate test sees them as equal.
        for (const QJsonValue &v : date)
            adauga(json::textForm(v).toLower().remove(u'.').trimmed());
    } else {
        const QJsonValue mime = camp.value(u"mime_acceptat"_s);
        const QJsonArray tipuri = mime.isArray() ? mime.toArray() : QJsonArray{u"application/pdf"_s};
        for (const QJsonValue &v : tipuri) {
            const QString m = json::textForm(v);
            if (m.contains(u"pdf"_s))
                adauga(u"pdf"_s);
            if (m.contains(u"msword"_s))
                adauga(u"doc"_s);
            if (m.contains(u"wordprocessingml"_s))
                adauga(u"docx"_s);
            if (m.contains(u"spreadsheetml"_s))
                adauga(u"xlsx"_s);
            if (m.contains(u"ms-excel"_s))
                adauga(u"xls"_s);
            if (m.contains(u"csv"_s))
                adauga(u"csv"_s);
            if (m.contains(u"text/plain"_s))
                adauga(u"txt"_s);
        }
    }
    // Reached when the entries were blank or none of the MIME types was recognised.
    if (ext.isEmpty())
        ext.append(u"pdf"_s);
    return ext;
}

int maxMb(const QJsonObject &camp)
{
    const QJsonValue v = camp.value(u"max_mb"_s);
    // The inner default matters as well: toInt returns it for a number that is not whole, so 2.5
    // gives 5 just as a missing limit does.
    return v.isDouble() ? v.toInt(5) : 5;
}

QString textButonFisier(const QJsonObject &camp)
{
    return u"Selectează fișier (max "_s + QString::number(maxMb(camp)) + u" MB, "_s
           + extensiiAcceptate(camp).join(u'/') + u")"_s;
}

QString mimeDupaNume(const QString &numeFisier)
{
    // The last dot decides, so "Plan.v2.DOCX" is read as docx; a name without a dot has no
    // extension and takes the final return.
    const qsizetype punct = numeFisier.lastIndexOf(u'.');
    const QString ext = punct < 0 ? QString() : numeFisier.mid(punct + 1).toLower();
    if (ext == u"pdf")
        return u"application/pdf"_s;
    if (ext == u"docx")
        return u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s;
    // The generator reads every other accepted file as a Word document.
    return u"application/msword"_s;
}

QString mesajFisierPreaMare(qint64 octeti, int limita)
{
    return u"Fișier prea mare ("_s + QString::number(static_cast<double>(octeti) / 1048576.0, 'f', 2)
           + u" MB). Maxim "_s + QString::number(limita) + u" MB."_s;
}

QString textMarimeSumar(qint64 octeti)
{
    // From exactly 1048576 bytes the size is shown in MB with two decimals ("1.00 MB"). Below that
    // it is rounded to whole KB, so 1536 bytes show as "2 KB" and 500 bytes as "0 KB".
    if (octeti >= 1048576)
        return QString::number(static_cast<double>(octeti) / 1048576.0, 'f', 2) + u" MB"_s;
    return QString::number(std::llround(static_cast<double>(octeti) / 1024.0)) + u" KB"_s;
}

// Tries the Romanian form, then the ISO one, then falls back to the given day. The result is held
// between 1 January 2020 and 1 January 2030, so "15.09.2019" opens on the first of these.
QDate dataInitiala(const QString &text, const QDate &azi)
{
    QDate d = QDate::fromString(text, u"dd.MM.yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!d.isValid())
        d = azi;
    return std::clamp(d, QDate(2020, 1, 1), QDate(2030, 1, 1));
}

// ---- the store

const QStringList &CampuriWizard::cheiSaptamani()
{
    // The first key doubles as a probe: aplicaSaptamani and saptamaniDeTrimis do nothing when the
    // schema has no text field under it.
    static const QStringList l{u"sapt_altfel_start"_s, u"sapt_altfel_stop"_s, u"sapt_verde_start"_s,
                               u"sapt_verde_stop"_s};
    return l;
}

// Gives fields their starting values in schema order. A drop-down, file or syllabus field without
// a default gets no entry, and this absence is how the other methods know that nothing was chosen.
CampuriWizard::CampuriWizard(const SchemaWizard &schema, QString tipDocument)
    : m_schema(schema), m_tip(std::move(tipDocument))
{
    for (const PasAditional &pas : m_schema.pasi) {
        for (const QJsonObject &camp : pas.campuri) {
            const QString cheie = cheieCamp(camp);
            const QString tip = tipCamp(camp);
            if (esteTipText(tip)) {
                // The text kinds start empty whatever "default" holds.
                m_texte.insert(cheie, m_texte.value(cheie));
                continue;
            }
            if (camp.contains(u"default"_s))
                m_valori.insert(cheie, camp.value(u"default"_s));
            if (tip == u"slider"_s && m_valori.value(cheie).isDouble()) {
                // A stored value outside the range is brought into it.
                const double v = std::trunc(m_valori.value(cheie).toDouble());
                // With limits 1 to 10, a default of 15 is stored as 10.
                m_valori.insert(cheie, limiteSlider(camp).incadreaza(static_cast<int>(v)));
            }
            // A default, or a value already set by an earlier field with the same key, is not
            // overwritten by the fallbacks below.
            if (m_valori.contains(cheie))
                continue;
            if (tip == u"slider"_s)
                m_valori.insert(cheie, limiteSlider(camp).min);
            else if (tip == u"boolean"_s)
                m_valori.insert(cheie, false);
            else if (tip == u"multi_select"_s)
                m_valori.insert(cheie, QJsonArray{});
        }
    }
}

void CampuriWizard::setText(const QString &cheie, const QString &text)
{
    m_texte.insert(cheie, text);
}

// An empty optional means the key has no entry, which differs from an entry holding JSON null.
std::optional<QJsonValue> CampuriWizard::valoare(const QString &cheie) const
{
    const auto it = m_valori.constFind(cheie);
    return it == m_valori.cend() ? std::nullopt : std::optional<QJsonValue>(*it);
}

void CampuriWizard::setValoare(const QString &cheie, const QJsonValue &valoare)
{
    m_valori.insert(cheie, valoare);
}

void CampuriWizard::stergeValoare(const QString &cheie)
{
    m_valori.remove(cheie);
}

// One call both selects and deselects. It returns a message just when the selection was refused,
// and the stored list is then unchanged.
std::optional<QString> CampuriWizard::comutaOptiune(const QJsonObject &camp, const QString &valoare)
{
    const QString cheie = cheieCamp(camp);
    QJsonArray lista = m_valori.value(cheie).toArray();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        // Compared as text because a default list may hold numbers while the options clicked here
        // arrive as strings.
        if (json::textForm(lista[i]) == valoare) {
            lista.removeAt(i);
            m_valori.insert(cheie, lista);
            return std::nullopt;
        }
    }
    // The limit is tested after the removal branch, so an option can still be deselected when the
    // list is full. With a maximum of 2 and two chosen, a third returns "Maxim 2 opțiuni."
    const QJsonValue max = camp.value(u"max_selectii"_s);
    if (max.isDouble() && lista.size() >= max.toInt())
        return u"Maxim "_s + json::textForm(max) + u" opțiuni."_s;
    lista.append(valoare);
    m_valori.insert(cheie, lista);
    return std::nullopt;
}

// Reports the first failing field in schema order, so the teacher sees one message at a time. An
// index outside the added steps has nothing to check and passes.
std::optional<QString> CampuriWizard::_validateazaPasAditional(int j) const
{
    if (j < 0 || j >= m_schema.pasi.size())
        return std::nullopt;
    for (const QJsonObject &camp : m_schema.pasi[j].campuri) {
        // An optional field skips the length and count limits too, even when it is partly filled.
        if (!obligatoriu(camp))
            continue;
        const QString cheie = cheieCamp(camp);
        const QString tip = tipCamp(camp);
        const QJsonValue v = m_valori.value(cheie);
        if (esteTipText(tip)) {
            const QString t = text(cheie).trimmed();
            if (t.isEmpty())
                return mesajObligatoriu(camp);
            const QJsonValue mn = camp.value(u"min_lungime"_s);
            if (mn.isDouble() && t.size() < mn.toInt())
                return u"«"_s + etichetaCamp(camp) + u"» necesită minim "_s + json::textForm(mn) + u" caractere."_s;
        } else if (tip == u"dropdown"_s) {
            if (json::isAbsent(v) || json::textForm(v).isEmpty())
                return mesajObligatoriu(camp);
        } else if (tip == u"multi_select"_s) {
            const QJsonValue mn = camp.value(u"min_selectii"_s);
            // Without a numeric minimum a required list needs one choice; an explicit 0 lets an
            // empty list pass.
            const int minim = mn.isDouble() ? mn.toInt() : 1;
            if (v.toArray().size() < minim)
                return u"«"_s + etichetaCamp(camp) + u"» — selectează cel puțin "_s + QString::number(minim) + u" "_s
                       + (minim == 1 ? u"opțiune"_s : u"opțiuni"_s) + u"."_s;
        } else if (tip == u"file_upload"_s || tip == u"programa"_s) {
            // Either form of answer satisfies the field: a syllabus chosen by id or an uploaded
            // file with content.
            if (!esteAlegerePrograma(v) && !esteFisierIncarcat(v))
                return _eCampPrograma(camp, m_tip) ? u"Alege programa disciplinei din listă."_s : mesajObligatoriu(camp);
        }
    }
    return std::nullopt;
}

// Gives the text the summary shows for one field, empty when nothing was entered. Stored codes are
// turned back into option labels, and a code that matches no option is shown itself.
QString CampuriWizard::_formateazaValSumar(const QJsonObject &camp) const
{
    const QString cheie = cheieCamp(camp);
    const QString tip = tipCamp(camp);
    if (esteTipText(tip))
        return text(cheie).trimmed();
    const auto gasit = m_valori.constFind(cheie);
    if (gasit == m_valori.cend() || gasit->isNull() || gasit->isUndefined())
        return {};
    const QJsonValue v = *gasit;
    if (tip == u"dropdown"_s) {
        for (const OptiuneCamp &o : optiuniDropdown(camp))
            if (o.valoare == json::textForm(v))
                return o.eticheta;
        return json::textForm(v);
    }
    if (tip == u"multi_select"_s) {
        QStringList etichete;
        const QList<OptiuneCamp> optiuni = optiuniMultiSelect(camp);
        for (const QJsonValue &ales : v.toArray()) {
            QString e = json::textForm(ales);
            for (const OptiuneCamp &o : optiuni)
                if (o.valoare == e) {
                    e = o.eticheta;
                    break;
                }
            etichete.append(e);
        }
        return etichete.join(u", "_s);
    }
    if (tip == u"boolean"_s)
        return v.toBool() ? u"DA"_s : u"NU"_s;
    if (tip == u"file_upload"_s || tip == u"programa"_s) {
        if (!v.isObject())
            return u"(fișier încărcat)"_s;
        const QJsonObject o = v.toObject();
        if (esteAlegerePrograma(v)) {
            const QString e = textSchema(o, u"eticheta"_s);
            return u"✓ "_s + (e.isEmpty() ? u"Programa aleasă"_s : e);
        }
        const QString nume = textSchema(o, u"nume"_s);
        // A stored name "a.pdf" with 2097152 bytes reads "✓ a.pdf (2.00 MB)"; a missing size
        // counts as 0.
        return u"✓ "_s + (nume.isEmpty() ? u"(fără nume)"_s : nume) + u" ("_s
               + textMarimeSumar(o.value(u"marime_bytes"_s).toInteger()) + u")"_s;
    }
    return json::textForm(v);
}

// Builds the outgoing object from both stores, leaving out what was not filled in. The optional
// list receives the keys in schema order, which QJsonObject does not keep; it is appended to, not
// cleared, so the caller should pass an empty one.
QJsonObject CampuriWizard::campuriSpecifice(QStringList *ordine) const
{
    QJsonObject c;
    // A key met again (a second syllabus field) takes the new value but keeps its first place.
    const auto pune = [&](const QString &cheie, const QJsonValue &valoare) {
        c.insert(cheie, valoare);
        if (ordine && !ordine->contains(cheie))
            ordine->append(cheie);
    };
    for (const PasAditional &pas : m_schema.pasi) {
        for (const QJsonObject &camp : pas.campuri) {
            const QString cheie = cheieCamp(camp);
            const QString tip = tipCamp(camp);
            if (esteTipText(tip)) {
                const QString t = text(cheie).trimmed();
                if (!t.isEmpty())
                    pune(cheie, t);
                continue;
            }
            const auto gasit = m_valori.constFind(cheie);
            if (gasit == m_valori.cend())
                continue;
            const QJsonValue v = *gasit;
            if (tip == u"programa"_s || tip == u"file_upload"_s) {
                // Every syllabus field sends the server's one key: the later choice wins.
                if (esteAlegerePrograma(v)) {
                    pune(u"programa_id"_s, v.toObject().value(u"programa_id"_s));
                } else if (tip == u"file_upload"_s && v.isObject()) {
                    const QJsonObject f = v.toObject();
                    // One upload becomes four flat keys: the field "plan" sends plan_base64,
                    // plan_mime, plan_nume and plan_marime_bytes.
                    pune(cheie + u"_base64"_s, textSchema(f, u"base64"_s));
                    pune(cheie + u"_mime"_s, textSchema(f, u"mime"_s));
                    pune(cheie + u"_nume"_s, textSchema(f, u"nume"_s));
                    pune(cheie + u"_marime_bytes"_s, f.value(u"marime_bytes"_s).toInteger());
                }
                continue;
            }
            // Null, empty text and empty lists are dropped, while false and 0 are real answers and
            // are sent.
            if (json::isAbsent(v) || (v.isString() && v.toString().isEmpty()) || (v.isArray() && v.toArray().isEmpty()))
                continue;
            pune(cheie, v);
        }
    }
    return c;
}

bool CampuriWizard::areCampText(const QString &cheie) const
{
    for (const PasAditional &pas : m_schema.pasi)
        for (const QJsonObject &camp : pas.campuri)
            if (cheieCamp(camp) == cheie && esteTipText(tipCamp(camp)))
                return true;
    return false;
}

bool CampuriWizard::pasulAreCamp(int j, const QString &cheie) const
{
    if (j < 0 || j >= m_schema.pasi.size())
        return false;
    for (const QJsonObject &camp : m_schema.pasi[j].campuri)
        if (cheieCamp(camp) == cheie)
            return true;
    return false;
}

bool CampuriWizard::pasulArePrograma(int j) const
{
    if (j < 0 || j >= m_schema.pasi.size())
        return false;
    for (const QJsonObject &camp : m_schema.pasi[j].campuri)
        if (_eCampPrograma(camp, m_tip))
            return true;
    return false;
}

// Fills the pupil count for the selected class and returns whether it wrote. It refuses a schema
// without that text field, a negative class number and a count of zero or less; a missing class
// number is accepted.
bool CampuriWizard::precompleteazaNrElevi(std::optional<int> numarClasa, int numarElevi)
{
    const QString cheie = u"nr_elevi"_s;
    if (!areCampText(cheie) || (numarClasa && *numarClasa < 0) || numarElevi <= 0)
        return false;
    const QString acum = text(cheie).trimmed();
    // A count the teacher typed wins.
    if (!acum.isEmpty() && acum != m_nrEleviPrecompletat)
        return false;
    // Remembering the written count lets a later class replace it: a prefilled 24 becomes 28 when
    // the class changes, but a typed 25 stays.
    m_nrEleviPrecompletat = QString::number(numarElevi);
    m_texte.insert(cheie, m_nrEleviPrecompletat);
    return true;
}

// Copies suggested week dates into the text boxes that are still empty and returns the note to
// show, or an empty string when nothing was written.
QString CampuriWizard::aplicaSaptamani(const QJsonObject &raspuns)
{
    const QJsonValue valori = raspuns.value(u"valori"_s);
    if (!valori.isObject() || !areCampText(cheiSaptamani().first()))
        return {};
    bool scris = false;
    for (const QString &cheie : cheiSaptamani()) {
        const QJsonValue v = valori.toObject().value(cheie);
        const QString t = json::isAbsent(v) ? QString() : json::textForm(v);
        // A box that already holds text is left alone, so a suggestion never replaces an entered
        // date.
        if (t.isEmpty() || !areCampText(cheie) || !text(cheie).isEmpty())
            continue;
        m_texte.insert(cheie, t);
        scris = true;
    }
    if (!scris)
        return {};
    return json::textForm(raspuns.value(u"sursa"_s)) == u"scoala"_s
               ? u"Datele au fost completate după cele folosite deja în școala ta — verifică-le și corectează-le dacă e cazul."_s
               : u"Datele au fost completate după planificarea ta anterioară — le poți schimba."_s;
}

// Returns the dates to send once at least one is filled. All four keys are then present, with an
// empty string for a blank or missing field; when all are blank there is nothing to send.
std::optional<QJsonObject> CampuriWizard::saptamaniDeTrimis() const
{
    if (!areCampText(cheiSaptamani().first()))
        return std::nullopt;
    QJsonObject date;
    bool vreunul = false;
    for (const QString &cheie : cheiSaptamani()) {
        const QString t = areCampText(cheie) ? text(cheie).trimmed() : QString();
        vreunul = vreunul || !t.isEmpty();
        date.insert(cheie, t);
    }
    return vreunul ? std::optional(date) : std::nullopt;
}

} // namespace portofoliu
