/*
 * Turns form text into the module and service records to send, and writes the short texts shown on
 * their cards. Typed text is trimmed before use; a module's unreadable order falls back to 0,
 * while an unreadable price stops the whole service, which then comes back as an error text
 * without a record.
 */
#include "core/contracte/module_servicii_logic.h"

#include "core/contracte/clienti_logic.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace contracte {

QString textScurtModul(const QString &continut)
{
    // The limit leaves out the dots and counts UTF-16 units: a text of 80 comes back unchanged,
    // one of 81 comes back as 83.
    if (continut.size() <= kLungimeScurtaModul)
        return continut;
    return continut.left(kLungimeScurtaModul) + u"..."_s;
}

ModulContract corpModul(const std::optional<ModulContract> &editat, const QString &titlu, const QString &continut,
                        const QString &ordine)
{
    ModulContract m;
    if (editat) {
        m.id = editat->id;
        m.categorieId = editat->categorieId;
    }
    m.titlu = titlu.trimmed();
    m.continut = continut.trimmed();
    bool ok = false;
    const qint64 n = ordine.trimmed().toLongLong(&ok);
    m.ordine = ok ? n : 0;
    return m;
}

QString textPret(double pret)
{
    return textNumarClient(pret);
}

QString subtitluServiciu(const Serviciu &s)
{
    QString t = s.unitateMasura.value_or(QString()) + u" • "_s;
    if (s.pretUnitar)
        t += textPret(*s.pretUnitar) + u' ' + s.moneda;
    return t;
}

CorpServiciu corpServiciu(const std::optional<Serviciu> &editat, const QString &denumire, const QString &descriere,
                          const QString &unitate, const QString &pret)
{
    CorpServiciu out;
    Serviciu s;
    if (editat) {
        s.id = editat->id;
        s.moneda = editat->moneda;
    }
    s.denumire = denumire.trimmed();
    const QString d = descriere.trimmed();
    const QString u = unitate.trimmed();
    s.descriere = d.isEmpty() ? std::nullopt : std::optional<QString>(d);
    s.unitateMasura = u.isEmpty() ? std::nullopt : std::optional<QString>(u);
    const QString p = pret.trimmed();
    if (!p.isEmpty()) {
        bool ok = false;
        const double v = QLocale::c().toDouble(p, &ok);
        // The C locale accepts a comma as a group separator, so "1,500" would read as 1500 without
        // the comma test. It also reads "inf" and "nan" as numbers, which isfinite turns away.
        if (!ok || !std::isfinite(v) || p.contains(u',')) {
            out.eroarePret = u"Preț invalid"_s;
            return out;
        }
        s.pretUnitar = v;
    }
    out.serviciu = s;
    return out;
}

} // namespace contracte
