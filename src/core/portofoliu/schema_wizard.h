#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The schema-driven wizard without its window: the template's schema read into steps, and the
// store of the fields' values with each kind's check, review text and share of the request.
namespace portofoliu {

struct PasAditional
{
    QString titlu;        // "Pas n" when the schema gives none
    QString titluDat;     // as given, empty when absent (the review's heading)
    QString descriere;
    QList<QJsonObject> campuri;
};

struct SchemaWizard
{
    bool necesitaElev = false;
    bool necesitaDisciplina = false;
    bool necesitaPerioada = false;
    QString perioadaDefault = QStringLiteral("anual");
    bool contextObligatoriu = false;
    QString contextLabel = QStringLiteral("Observații suplimentare (opțional)");
    QList<PasAditional> pasi;

    static SchemaWizard citeste(const QJsonObject &schema);

    bool _hasPasStandard() const { return necesitaElev || necesitaDisciplina || necesitaPerioada; }
    int _totalPasi() const;
    // "standard", "aditional:j" or "final".
    QString _tipPas(int k) const;
    // The review step's free text: required ones need 15 characters once trimmed.
    std::optional<QString> _validateazaPasFinal(const QString &textContext) const;
};

// The period codes and their labels, in the list's order; another code shows as itself.
const QList<std::pair<QString, QString>> &perioadeSchema();
QString etichetaPerioada(const QString &cod);

// ---- one field object

QString cheieCamp(const QJsonObject &camp);
QString tipCamp(const QJsonObject &camp);        // "text" when absent
QString etichetaCamp(const QJsonObject &camp);   // "label", else the key
bool obligatoriu(const QJsonObject &camp);
// The four text kinds, and any kind this client does not know (typed text is never dropped).
bool esteTipText(const QString &tip);
bool _eCampPrograma(const QJsonObject &camp, const QString &tipDocument);

struct OptiuneCamp
{
    QString valoare;
    QString eticheta;   // as the list shows it
};
QList<OptiuneCamp> optiuniDropdown(const QJsonObject &camp);
QList<OptiuneCamp> optiuniMultiSelect(const QJsonObject &camp);
// "Selectează minim 1, maxim 3 opțiuni", empty without limits.
QString limiteMultiSelect(const QJsonObject &camp);

struct LimiteSlider
{
    int min = 1;
    int max = 5;
    bool fix() const { return max <= min; }   // one value, shown disabled
    int incadreaza(int valoare) const;
};
LimiteSlider limiteSlider(const QJsonObject &camp);

// The extensions a file field accepts, lower case without dots ("pdf" when nothing else).
QStringList extensiiAcceptate(const QJsonObject &camp);
int maxMb(const QJsonObject &camp);
QString textButonFisier(const QJsonObject &camp);
// The media type by the name's last extension: pdf, docx, else "application/msword".
QString mimeDupaNume(const QString &numeFisier);
QString mesajFisierPreaMare(qint64 octeti, int maxMb);
QString textMarimeSumar(qint64 octeti);

// The day the date picker opens at: the field's date ("dd.MM.yyyy", else "yyyy-MM-dd"), else
// today, moved into 2020-01-01 … 2030-01-01.
QDate dataInitiala(const QString &text, const QDate &azi);

// ---- the store of all fields across the steps

class CampuriWizard
{
public:
    // The week fields, always in this order.
    static const QStringList &cheiSaptamani();

    CampuriWizard() = default;
    CampuriWizard(const SchemaWizard &schema, QString tipDocument);   // _initControllers

    const SchemaWizard &schema() const { return m_schema; }
    const QString &tipDocument() const { return m_tip; }

    bool areText(const QString &cheie) const { return m_texte.contains(cheie); }
    QString text(const QString &cheie) const { return m_texte.value(cheie); }
    void setText(const QString &cheie, const QString &text);
    std::optional<QJsonValue> valoare(const QString &cheie) const;
    void setValoare(const QString &cheie, const QJsonValue &valoare);
    void stergeValoare(const QString &cheie);
    // A chip toggled; an error text when the maximum is already chosen.
    std::optional<QString> comutaOptiune(const QJsonObject &camp, const QString &valoare);

    std::optional<QString> _validateazaPasAditional(int j) const;
    QString _formateazaValSumar(const QJsonObject &camp) const;
    // Every field's share, step by step and field by field; `ordine`, when given, gets the keys
    // in that order (a QJsonObject sorts them, and the request keeps the schema's order).
    QJsonObject campuriSpecifice(QStringList *ordine = nullptr) const;

    // A field keyed `cheie` of a text kind exists somewhere in the schema.
    bool areCampText(const QString &cheie) const;
    bool pasulAreCamp(int j, const QString &cheie) const;
    bool pasulArePrograma(int j) const;

    // "nr_elevi": written from the class unless the teacher typed another count.
    bool precompleteazaNrElevi(std::optional<int> numarClasa, int numarElevi);
    // The week fields from a "saptamani_get" reply: fills only empty fields; the note to show,
    // empty when nothing was written.
    QString aplicaSaptamani(const QJsonObject &raspuns);
    // The four pairs to remember; nothing when every one is empty or there are no week fields.
    std::optional<QJsonObject> saptamaniDeTrimis() const;

private:
    SchemaWizard m_schema;
    QString m_tip;
    QHash<QString, QString> m_texte;
    QHash<QString, QJsonValue> m_valori;
    QString m_nrEleviPrecompletat;
};

} // namespace portofoliu
