/*
 * Builds an editing form from a list of row descriptions and gathers the edited values into the
 * body to save. Text values live in their line edits, found by key through m_texte, while dates
 * live in m_date and their buttons merely show them. A date change goes first into m_date and then
 * through _arataData to the screen. corp() reads both stores together with the original record, so
 * it can be called whenever the current values are needed.
 */
#include "screens/diplome/dialog_formular_diploma.h"

#include "core/ceas.h"
#include "foundation/json_util.h"
#include "widgets/buton_data.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DialogFormularDiploma::DialogFormularDiploma(const QJsonObject &inregistrare, const QString &titlu,
                                             const QList<overprint::RandFormular> &lista, const QColor &culoare,
                                             QWidget *parent)
    : DialogDateOverprint(titlu, u"edit"_s, culoare, inregistrare, parent), m_lista(lista)
{
    setObjectName(u"dialogFormular"_s);
    // The widget that carries the content layout; the controls are created as its children, so it
    // owns them.
    QWidget *corp = continut()->parentWidget();
    for (const overprint::RandFormular &r : lista) {
        if (!r.titlu.isEmpty())
            continut()->addWidget(titluGrup(r.titlu));
        if (!r.nota.isEmpty()) {
            auto *n = new QLabel(r.nota, corp);
            n->setObjectName(u"notaFormular"_s);
            n->setTextFormat(Qt::PlainText);
            n->setWordWrap(true);
            n->setStyleSheet(u"padding:8px;"_s);
            kit::fontLaMarime(n, 11);
            kit::suprafataInCuloare(n, culoare, 6, QColor(0xFF424242));
            continut()->addWidget(n);
        }
        // A row without a key is just a heading or a note, already added above, and has no value
        // to edit.
        if (r.cheie.isEmpty())
            continue;
        if (r.data) {
            // The date must be stored before _arataData runs below: its operator[] would otherwise
            // create an empty entry and show no date.
            m_date.insert(r.cheie, overprint::DataFormular::dinInregistrare(inregistrare.value(r.cheie)));
            auto *linie = new QHBoxLayout;
            RandData rd;
            // A date row without a label falls back to "Data", so the button shows "Data" when
            // empty and "Data: " before a chosen day.
            rd.eticheta = r.eticheta.isEmpty() ? u"Data"_s : r.eticheta;
            rd.buton = new kit::ButonData(
                LimiteData(overprint::primaZiFormular(), overprint::ultimaZiFormular()), std::nullopt,
                {.eticheta = rd.eticheta + u": "_s, .gol = rd.eticheta, .titlu = rd.eticheta, .pictograma = {}}, corp);
            rd.buton->setIcon(kit::pictograma(u"calendar_month"_s, culoare, 18));
            rd.buton->setObjectName(u"data_"_s + r.cheie);
            rd.sterge = new QToolButton(corp);
            rd.sterge->setObjectName(u"stergeData_"_s + r.cheie);
            rd.sterge->setIcon(kit::pictograma(u"clear"_s, Qt::gray, 18));
            rd.sterge->setToolTip(u"Șterge data"_s);
            rd.sterge->setAutoRaise(true);
            // The lambdas outlive this loop and the caller's list, so they hold a copy of the key
            // and not a reference to the row.
            const QString cheie = r.cheie;
            connect(rd.buton, &kit::ButonData::aleasa, this, [this, cheie](QDate zi) {
                m_date[cheie].alege(zi);
                _arataData(cheie);
            });
            connect(rd.sterge, &QToolButton::clicked, this, [this, cheie] {
                m_date[cheie].sterge();
                _arataData(cheie);
            });
            linie->addWidget(rd.buton, 1);
            linie->addWidget(rd.sterge);
            continut()->addLayout(linie);
            // Also needed before _arataData, which takes the button, the clear button and the
            // label from here.
            m_randuriData.insert(r.cheie, rd);
            _arataData(r.cheie);
            continue;
        }
        // A text row starts from the record's value and keeps no separate copy of the edits;
        // corp() reads the field itself.
        auto *e = new QLineEdit(json::text(inregistrare, r.cheie), corp);
        e->setObjectName(u"camp_"_s + r.cheie);
        e->setPlaceholderText(r.etichetaAfisata());
        auto *eticheta = new QLabel(r.etichetaAfisata(), corp);
        eticheta->setTextFormat(Qt::PlainText);
        kit::ton(eticheta, kit::Ton::secundar);
        eticheta->setStyleSheet(u"font-size: 9pt;margin-top: 4px;"_s);
        continut()->addWidget(eticheta);
        continut()->addWidget(e);
        overprint_ui::verificaCamp(e, r.cheie, r.etichetaAfisata());
        m_texte.insert(r.cheie, e);
    }
    // Takes up the spare height, so that a short form stays at the top.
    continut()->addStretch(1);
}

// Brings one date row in line with m_date: the day on the button, the bare label for when there is
// none, and the clear button shown only while there is a value to clear. It expects the key in
// both maps.
void DialogFormularDiploma::_arataData(const QString &cheie)
{
    const RandData &rd = m_randuriData[cheie];
    const overprint::DataFormular &d = m_date[cheie];
    rd.buton->setData(d.zi);
    rd.buton->setGol(rd.eticheta);
    rd.sterge->setVisible(d.areValoare());
}

// The texts are read at the time of the call and passed on untrimmed. The row list goes along with
// the record, the texts and the dates, and corpFormular puts the body together from these four.
QJsonObject DialogFormularDiploma::corp() const
{
    QHash<QString, QString> texte;
    for (auto it = m_texte.constBegin(); it != m_texte.constEnd(); ++it)
        texte.insert(it.key(), it.value()->text());
    return overprint::corpFormular(inregistrare(), m_lista, texte, m_date);
}
