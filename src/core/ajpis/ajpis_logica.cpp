/*
 * Keeps a month's rows as they were loaded and, beside them, the editable texts of each row under
 * its id. setRanduri fills both; the setters and the catalogue change only the texts. Comparing
 * the two in modificat decides which rows are checked and sent, and a locked row never counts as
 * changed. primaEroare has to come back empty before corpSalvare is used, because the latter turns
 * unreadable text into 0.
 */
#include "core/ajpis/ajpis_logica.h"

#include "foundation/json_util.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString ajpisNr(qint64 n, const QString &singular, const QString &plural)
{
    return QString::number(n) + u' ' + (n == 1 ? singular : plural);
}

QString ajpisDataRo(const QString &text)
{
    if (text.size() < 10)
        return {};
    // The parts are cut by position, not parsed, so anything after the tenth character, such as a
    // time, is dropped.
    return text.mid(8, 2) + u'.' + text.mid(5, 2) + u'.' + text.left(4);
}

std::optional<QString> ajpisVerifica(const QString &total, const QString &nemotivate)
{
    const auto citeste = [](const QString &text, bool *ok) {
        // An empty count is valid and means 0. toLongLong would report a failure for it, hence the
        // comma expression that sets ok by hand.
        const QString t = text.trimmed();
        return t.isEmpty() ? (*ok = true, 0LL) : t.toLongLong(ok);
    };
    bool okTotal = false;
    bool okNemotivate = false;
    const qint64 t = citeste(total, &okTotal);
    const qint64 n = citeste(nemotivate, &okNemotivate);
    // Each count must lie in 0–999 before the two are compared: "-1" or "2x" stops here, while
    // total "3" with unexcused "5" reaches the next message. Equal counts pass.
    if (!okTotal || !okNemotivate || t < 0 || t > 999 || n < 0 || n > 999)
        return u"Numărul de absențe trebuie să fie un număr întreg, de la 0 în sus."_s;
    if (n > t)
        return u"Absențele nemotivate nu pot fi mai multe decât totalul absențelor."_s;
    return std::nullopt;
}

namespace {

// Accepts a JSON number or a number in a string: 5 and " 5 " both give 5. Null, other types, "abc"
// and a fraction such as 2.5 give 0.
int intAjpis(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toInt();
    if (v.isString())
        return v.toString().trimmed().toInt();
    return 0;
}

} // namespace

int AjpisLista::id(const QJsonObject &rand)
{
    return intAjpis(rand.value(u"id"_s));
}

bool AjpisLista::blocat(const QJsonObject &rand)
{
    return rand.value(u"blocat"_s).toBool(false);
}

int AjpisLista::numar(const QJsonObject &rand, const QString &cheie)
{
    return intAjpis(rand.value(cheie));
}

// Null or any non-string gives an empty text, the same form an edit uses for no date, so an
// untouched row compares as equal.
QString AjpisLista::dataStocata(const QJsonObject &rand)
{
    const QJsonValue v = rand.value(u"data_abandon"_s);
    return v.isString() ? v.toString() : QString();
}

void AjpisLista::setRanduri(const QJsonArray &randuri)
{
    m_randuri.clear();
    m_editari.clear();
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        m_randuri.append(r);
        // The starting texts come from the same conversions that modificat uses, so a freshly
        // loaded row is never modified, even when its count was absent. Rows sharing an id would
        // share one entry, the last one's.
        m_editari.insert(id(r), {QString::number(numar(r, u"total"_s)), QString::number(numar(r, u"nemotivate"_s)),
                                 dataStocata(r)});
    }
}

void AjpisLista::setTotal(int id, const QString &text)
{
    m_editari[id].total = text;
}

void AjpisLista::setNemotivate(int id, const QString &text)
{
    m_editari[id].nemotivate = text;
}

void AjpisLista::setDataAbandon(int id, const QString &data)
{
    m_editari[id].dataAbandon = data;
}

int AjpisLista::blocate() const
{
    return int(std::count_if(m_randuri.cbegin(), m_randuri.cend(), &AjpisLista::blocat));
}

bool AjpisLista::modificat(const QJsonObject &rand) const
{
    if (blocat(rand))
        return false;
    const Editare e = m_editari.value(id(rand));
    // Counts are compared as trimmed text, not as numbers. With 5 stored, " 5 " is unchanged but
    // "05" is a change; with 0 stored, an emptied field is a change too.
    return e.total.trimmed() != QString::number(numar(rand, u"total"_s))
        || e.nemotivate.trimmed() != QString::number(numar(rand, u"nemotivate"_s))
        || e.dataAbandon != dataStocata(rand);
}

QList<QJsonObject> AjpisLista::modificate() const
{
    QList<QJsonObject> rezultat;
    for (const QJsonObject &r : m_randuri)
        if (modificat(r))
            rezultat.append(r);
    return rezultat;
}

QList<QJsonObject> AjpisLista::filtrate(const QString &cautare) const
{
    const QString q = cautare.trimmed().toLower();
    if (q.isEmpty())
        return m_randuri;
    QList<QJsonObject> rezultat;
    for (const QJsonObject &r : m_randuri) {
        // The fields are joined by spaces into one text, so a search may span neighbours: surname
        // then first name is found, the reverse order is not.
        const QString text = QStringList{json::text(r, u"nume"), json::text(r, u"prenume"), json::text(r, u"cnp"),
                                         json::text(r, u"formatiune"), json::text(r, u"clasa")}
                                 .join(u' ')
                                 .toLower();
        if (text.contains(q))
            rezultat.append(r);
    }
    return rezultat;
}

std::optional<QString> AjpisLista::primaEroare() const
{
    // Only modified rows are checked, so a stored pair that breaks the rules does not block a save
    // unless its row was edited.
    for (const QJsonObject &r : modificate()) {
        const Editare e = m_editari.value(id(r));
        if (const std::optional<QString> m = ajpisVerifica(e.total, e.nemotivate))
            return json::text(r, u"nume") + u' ' + json::text(r, u"prenume") + u": "_s + *m;
    }
    return std::nullopt;
}

QJsonArray AjpisLista::corpSalvare() const
{
    QJsonArray randuri;
    for (const QJsonObject &r : modificate()) {
        const Editare e = m_editari.value(id(r));
        // toInt gives 0 for an empty text, which agrees with the check.
        randuri.append(QJsonObject{{u"id"_s, id(r)},
                                   {u"total"_s, e.total.trimmed().toInt()},
                                   {u"nemotivate"_s, e.nemotivate.trimmed().toInt()},
                                   {u"data_abandon"_s, e.dataAbandon}});
    }
    return randuri;
}

QString AjpisLista::mesajSalvare(int trimise, int blocateIntreTimp)
{
    if (blocateIntreTimp < 1)
        return u"Am salvat "_s + ajpisNr(trimise, u"rând"_s, u"rânduri"_s) + u'.';
    // The sent count includes the rows locked meanwhile: 5 sent with 2 locked reads as 3 saved and
    // 2 unchanged.
    return u"Am salvat "_s + ajpisNr(trimise - blocateIntreTimp, u"rând"_s, u"rânduri"_s) + u". "_s
         + ajpisNr(blocateIntreTimp, u"rând a fost blocat"_s, u"rânduri au fost blocate"_s)
         + u" între timp de inspectorat și au rămas neschimbate."_s;
}

int AjpisLista::aplicaCatalog(const QJsonArray &randuriCatalog)
{
    int completate = 0;
    for (const QJsonValue &v : randuriCatalog) {
        const QJsonObject c = v.toObject();
        const int idRand = id(c);
        const auto gasit = std::find_if(m_randuri.cbegin(), m_randuri.cend(),
                                        [idRand](const QJsonObject &r) { return id(r) == idRand; });
        // Children outside the list and locked rows are skipped and not counted.
        if (gasit == m_randuri.cend() || blocat(*gasit))
            continue;
        // Only the texts change, so rows whose counts differ from the stored ones become modified
        // and still need a save. The abandonment date is left as typed.
        m_editari[idRand].total = QString::number(numar(c, u"total"_s));
        m_editari[idRand].nemotivate = QString::number(numar(c, u"nemotivate"_s));
        ++completate;
    }
    return completate;
}

QString AjpisLista::mesajCatalog(int completate, int deschise, const QString &deLa, const QString &panaLa)
{
    if (completate < 1)
        return u"Niciun copil din listă nu a fost găsit în catalogul unității pentru această lună."_s;
    QString text = u"Am completat absențele din catalog ("_s + ajpisDataRo(deLa) + u" – "_s + ajpisDataRo(panaLa)
                 + u") pentru "_s + ajpisNr(completate, u"copil"_s, u"copii"_s);
    // The open rows the catalogue did not fill: 10 open and 8 filled leave 2 to complete by hand.
    if (deschise - completate >= 1)
        text += u"; "_s + ajpisNr(deschise - completate, u"copil nu este"_s, u"copii nu sunt"_s)
              + u" în catalogul unității și rămân de completat de mână"_s;
    return text + u". Verificați și apăsați „Salvează\"."_s;
}
