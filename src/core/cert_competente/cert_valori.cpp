#include "core/cert_competente/cert_valori.h"

#include "foundation/json_util.h"
#include "core/overprint/valori_exemplu.h"

using namespace Qt::StringLiterals;

namespace cert_valori {

namespace {

QString &folderImaginiCert()
{
    static QString folder;
    return folder;
}

} // namespace

QString caleImagine(const QString &nume)
{
    return (folderImaginiCert().isEmpty() ? u":/assets/cert_competente"_s : folderImaginiCert()) + u'/' + nume;
}

void setFolderImaginiPentruTeste(const QString &folder)
{
    folderImaginiCert() = folder;
}

QString valoareCurenta(const QJsonObject &r, const QString &camp)
{
    static const QStringList derivate{u"nume"_s,     u"titlu"_s,   u"gen_absolvent"_s, u"data_zi"_s, u"data_luna"_s,
                                      u"data_an"_s,  u"data_an2"_s, u"data_luna_text"_s, u"cif"_s};
    if (camp == u"nr_certificat")
        return json::textForm(r.value(u"nr_inregistrare"_s)).trimmed();
    if (derivate.contains(camp))
        return overprint::valoareCurenta(r, camp);
    return json::textForm(r.value(camp)).trimmed();
}

} // namespace cert_valori
