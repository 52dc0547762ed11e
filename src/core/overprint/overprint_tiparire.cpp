#include "core/overprint/overprint_tiparire.h"

#include "core/json_util.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace overprint {

PasPad pasPad(SageataPad sageata)
{
    switch (sageata) {
    case SageataPad::Sus: return {-0.5, 0};
    case SageataPad::Jos: return {0.5, 0};
    case SageataPad::Stanga: return {0, 0.5};
    case SageataPad::Dreapta: return {0, -0.5};
    }
    return {};
}

std::pair<double, double> perecheFata(const CalibrareOverprint &c, int fata)
{
    return fata == 2 ? std::pair{c.ox2, c.oy2} : std::pair{c.ox1, c.oy1};
}

void seteazaFata(CalibrareOverprint &c, int fata, double ox, double oy)
{
    (fata == 2 ? c.ox2 : c.ox1) = ox;
    (fata == 2 ? c.oy2 : c.oy1) = oy;
}

void adaugaLaFata(CalibrareOverprint &c, int fata, PasPad pas)
{
    const auto [ox, oy] = perecheFata(c, fata);
    seteazaFata(c, fata, ox + pas.dx, oy + pas.dy);
}

QString numeExport(const QString &prefix, const QString &implicit, const QJsonObject &inregistrare, int fata,
                   bool fundal, QTime ora)
{
    static const QRegularExpression altceva(u"[^A-Za-z0-9]+"_s);
    const QString nume = inregistrare.contains(u"nume"_s) ? json::textForm(inregistrare.value(u"nume"_s)) : implicit;
    return prefix + u'_' + QString(nume).replace(altceva, u"_"_s) + u"_fata"_s + QString::number(fata) + u'_'
        + (fundal ? u"TEST_cu_fundal"_s : u"real"_s) + u'-' + ora.toString(u"HHmmss"_s) + u".pdf"_s;
}

QString caleNeocupata(const QString &folder, const QString &nume)
{
    const QDir dir(folder);
    QString cale = dir.filePath(nume);
    const QFileInfo info(nume);
    const QString baza = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2; QFileInfo::exists(cale); ++n)
        cale = dir.filePath(baza + u'-' + QString::number(n) + ext);
    return cale;
}

int idInregistrare(const QJsonObject &inregistrare)
{
    bool ok = false;
    const int id = json::textForm(inregistrare.value(u"id"_s)).trimmed().toInt(&ok);
    return ok ? id : 0;
}

} // namespace overprint
