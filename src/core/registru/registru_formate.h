#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

struct DocumentRegistru;

// The registry's own formats and the rules its screens share: dates shown dd-MM-yyyy,
// "-------" for what is missing, sizes in its megabytes of 1,024,000 bytes.
namespace registru {

inline const QString kLipsa = QStringLiteral("-------");

std::optional<QDate> dinIso(const std::optional<QString> &text);
QString dataRo(const std::optional<QString> &text, const QString &lipsa = kLipsa);
QString momentRo(const std::optional<QString> &text);
QString textSauGol(const std::optional<QString> &text);
QString mbRegistru(qint64 octeti);
// yyyy-MM-dd, or the empty text for no date.
QString isoSauGol(const std::optional<QDate> &data);

// The documents panel: pages of 100, never fewer than one.
constexpr int kPePagina = 100;
int nrPagini(int total);
// The text shown when a page has no rows.
QString textFaraRanduri(const QString &cauta, const QString &stare);
// The first chip's label.
QString etichetaToate(bool vedeTot);

// The entry form's fields as the server takes them.
struct CampuriIntrare
{
    QString emitent;
    QString numarEmitent;
    std::optional<QDate> dataEmitent;
    QString continutPeScurt;
    int compartmentul = 1;
    std::optional<QDate> dataExpedierii;
    int modulDeRezolvare = 1;
    int destinatar = 1;
    QString nrDeConexare;

    static CampuriIntrare din(const DocumentRegistru &intrare);
    // Both the issuer and the content blank: nothing to register.
    bool goale() const;
    // The nine entry keys: texts trimmed, dates yyyy-MM-dd or empty, list ids.
    QJsonObject corp() const;
};

enum class ModFormular { Nou, Copie, Modifica, Completeaza };
ModFormular modFormular(const DocumentRegistru *document, const DocumentRegistru *sursa);
QString titluFormular(const DocumentRegistru *document, const DocumentRegistru *sursa);

} // namespace registru

namespace registru {

// When the documents panel loads: on its first look, when the session's change counter
// moves (the same page again) or the chosen year changes (page 1). Only the latest request's
// reply is applied.
class DeclansatorRegistru
{
public:
    // The page to load now, or nothing.
    std::optional<int> verifica(int versiune, std::optional<int> idAnul, int paginaCurenta);
    int incepe() { return ++m_cerere; }
    bool ultima(int cerere) const { return cerere == m_cerere; }

private:
    int m_versiune = -1;
    std::optional<int> m_an;
    int m_cerere = 0;
};

} // namespace registru
