#pragma once

#include "core/portofoliu/portofoliu_secretariat.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
namespace platform {
class FileDialogs;
}
namespace kit {
class ArboreCarduri;
class ListaCarduri;
struct NodCard;
struct RandCard;
}

// What the secretariat's two portfolio searches and two detail screens share: the searched
// list (350 ms delay, a request counter, rows painted by the card list), the nested
// folding groups of documents in one card list, and the archive export.
class PortofoliuCautareSec : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuCautareSec)
public:
    struct Stare
    {
        bool loading = false;
        QString ultimaCautare;
        QJsonArray randuri;
        bool cautareInAsteptare = false;
    };

    ~PortofoliuCautareSec() override;

    const Stare &stare() const { return m_stare; }
    QCoro::Task<> _doSearch(QString q);
    void _onSearchChanged(const QString &text);
    // The clear button: empties the field and searches at once.
    void _curata();

    static constexpr int kIntarziereMs = 350;

Q_SIGNALS:
    void redesenat();
    void mesaj(const QString &text);

protected:
    struct Texte
    {
        QString titlu;
        QString antetBanner;
        QString textBanner;
        QString eticheta;
        QString mesajGolCautare;   // before the query
        QString mesajGolUnitate;
        QString cheieRanduri;      // "cadre" or "elevi"
        QString iconGol;
    };
    // The search request and the count line and cap note above the rows, by their number.
    struct Surse
    {
        std::function<QCoro::Task<QJsonObject>(QString q)> cauta;
        QString (*textNumar)(int n) = nullptr;
        std::optional<QString> (*notaCap)(int n) = nullptr;
    };
    PortofoliuCautareSec(Texte texte, Surse surse, QWidget *parent);

    virtual kit::RandCard _rand(const QJsonObject &rand) const = 0;
    // A click or Enter on the row.
    virtual void _deschide(const QJsonObject &rand) = 0;
    void _snack(const QString &text, const QColor &culoare = {}, int ms = 4000);

private:
    void _deseneaza();

    Texte m_texte;
    Surse m_surse;
    Stare m_stare;
    int m_cerere = 0;
    QTimer *m_intarziere = nullptr;
    QString m_textInAsteptare;
    QLineEdit *m_camp = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_gol = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_nota = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};

// One teacher's portfolio or one pupil's file, loaded once, with its archive export.
class PortofoliuDetaliiSec : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuDetaliiSec)
public:
    struct Stare
    {
        QString cnp;
        QString nume;
        bool loading = true;
        bool exporta = false;
        std::optional<QJsonObject> date;
    };

    ~PortofoliuDetaliiSec() override;

    const Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _loadDocs();
    QCoro::Task<> _exportZip();
    void _deschidPdf(const QString &url);

Q_SIGNALS:
    void redesenat();
    void mesaj(const QString &text);

protected:
    struct TexteZip
    {
        QString titlu;
        QString implicit;
        bool cuLipsa = false;
    };
    // The two requests by CNP: the portfolio and its archive.
    struct Cereri
    {
        std::function<QCoro::Task<QJsonObject>(QString cnp)> documente;
        std::function<QCoro::Task<QJsonObject>(QString cnp)> arhiva;
    };
    PortofoliuDetaliiSec(QString cnp, QString nume, Cereri cereri, TexteZip zip, QWidget *parent);

    // The body for a loaded portfolio: the header, then the documents' list (`_listaDocumente`)
    // or a page of its own.
    virtual void _construieste(const QJsonObject &date, QVBoxLayout *layout, QWidget *parent) = 0;
    // The archive written to `cale`: its notice, through `_snack` with the file.
    virtual void _dupaZip(const QJsonObject &raspuns, qint64 octeti, const QString &cale) = 0;
    virtual void _nuSePoateDeschide(const QString &url) = 0;
    // The export button, as the subclass placed it.
    QPushButton *butonExport(QWidget *parent, const QString &text);
    // The header band ("antet"): the reply's "nume_complet" (else the name searched) in bold
    // and the CNP; the subclass adds its lines to the layout returned, then places `*antet`.
    QVBoxLayout *_antet(const QJsonObject &persoana, QWidget *parent, QWidget **antet) const;
    // A written file's notice (`fisier`) carries "Deschide" (kit::anuntaSalvat).
    void _snack(const QString &text, const QColor &culoare = {}, int ms = 4000, const QString &fisier = {});

    using RandDocument = std::function<kit::NodCard(const QJsonObject &doc)>;
    // A group as a folding heading over its inner groups, then its documents.
    kit::NodCard _grup(const portofoliu_sec::Grup &g, bool deschis, const RandDocument &randDoc);
    // A document's row: the AI or upload mark, the title, the lines and "Deschide PDF", which
    // a click or Enter on the row presses too; only a grey mark without an address.
    kit::NodCard _document(bool ai, const QString &titlu, const QStringList &linii, const QString &url);
    // The card list of the tree (its empty line `gol`), for the subclass to place.
    kit::ListaCarduri *_listaDocumente(QList<kit::NodCard> noduri, QWidget *parent, const QString &gol = {});

private:
    void _deseneaza();
    void _deschideRand(int rand);

    Stare m_stare;
    Cereri m_cereri;
    TexteZip m_zip;
    QString m_textExport;
    QPointer<QPushButton> m_export;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QPointer<kit::ArboreCarduri> m_arbore;
    // The rows' ids, made in the tree's order, and each document's address by its row's id.
    int m_idNou = 0;
    QHash<QString, QString> m_adrese;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
};

namespace portofoliu_sec_ui {

QLabel *badge(const QString &text, const QString &culoare, QWidget *parent, const QString &nume = {});

// The archive's road after the request: the bytes decoded before the dialog, the save
// dialog, the write. Empty when cancelled; throws what the steps throw.
struct ZipSalvat
{
    qint64 octeti = 0;
    QString cale;
};
QCoro::Task<std::optional<ZipSalvat>> salveazaZip(QWidget *ecran, platform::FileDialogs &dialoguri,
                                                  QJsonObject raspuns, bool cuLipsa, QString titlu, QString implicit);

} // namespace portofoliu_sec_ui
