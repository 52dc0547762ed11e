#pragma once

// What the e-mail correspondence, its history and the announcements decide without a
// window: which recipients and classes can be chosen, the limits of a chosen file, the checks
// before sending, the rows of the histories and the names their downloads are saved under.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// 512 B, 1.5 KB, 4.00 MB: the sizes of every correspondence screen.
QString formatMarime(qint64 octeti);

namespace corespondenta {

// The largest e-mail attachment and the largest announcement PDF the server takes.
inline constexpr qint64 kLimitaAtasament = 4 * 1024 * 1024;
inline constexpr qint64 kLimitaPdf = 1536 * 1024;

// ---- e-mail recipients
bool areEmail(const QJsonObject &destinatar);
// The search of the list: lower-cased "nume email" contains the lower-cased text.
bool potrivesteCautarea(const QJsonObject &destinatar, const QString &cautare);
QSet<int> selTot(const QJsonArray &destinatari);
QSet<int> selDiriginti(const QJsonArray &destinatari);
// The selected recipients in the list's order.
QList<QJsonObject> adresati(const QJsonArray &destinatari, const QSet<int> &selectie);
QString rezumatDestinatari(const QJsonArray &destinatari);
// The subtitle of a recipient's row and whether it shows in red.
struct SubtitluDestinatar
{
    QString text;
    bool rosu = false;
};
SubtitluDestinatar subtitluDestinatar(const QJsonObject &destinatar);

// ---- chosen files: the refusal to show, or nothing when the file can be taken. Sizes come
// from the file's metadata, before anything is read.
std::optional<QString> refuzAtasament(qint64 marime);
// The name is checked first, then the size.
std::optional<QString> refuzPdfDupaNume(const QString &nume, qint64 marime);

// ---- the checks before sending, in their order; the orange message of the first that fails.
std::optional<QString> lipsaEmail(const QString &subiect, const QString &text, qsizetype adresati);
std::optional<QString> lipsaInformare(const QString &titlu, const QString &text, qsizetype clase);

// ---- announcements' classes
QSet<int> selToateClasele(const QJsonArray &clase);
int nrEleviBifati(const QJsonArray &clase, const QSet<int> &selectie);
int nrCuAppBifati(const QJsonArray &clase, const QSet<int> &selectie);
// The selected classes' ids in the list's order.
QList<int> idClaseBifate(const QJsonArray &clase, const QSet<int> &selectie);

// ---- history rows
bool eRaportDiriginti(const QJsonObject &lot);
QString subtitluLot(const QJsonObject &lot, const QString &ora);
QString antetLot(const QJsonObject &lot);
QString subtitluDestinatarIstoric(const QJsonObject &destinatar);
bool areAtasamentPropriu(const QJsonObject &destinatar);
QString subtitluInformare(const QJsonObject &informare, const QString &ora);
QString antetInformare(const QJsonObject &informare);

// "<ms>_<last component of the name>", cleaned only of what a file system refuses: the name a
// downloaded attachment is saved under.
QString numeFisierDescarcat(qint64 msEpoch, const QString &nume, const QString &implicit);

} // namespace corespondenta
