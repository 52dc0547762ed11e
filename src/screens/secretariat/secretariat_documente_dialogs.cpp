#include "screens/secretariat/secretariat_documente_dialogs.h"

#include "core/ceas.h"
#include "core/secretariat_documente.h"
#include "widgets/subsol_dialog.h"
#include "widgets/verificare_camp.h"
#include "widgets/selector_data.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruDocumente(0x15, 0x65, 0xC0);
const QColor kVerdeDocumente(0x2E, 0x7D, 0x32);

// A text field that starts at `minLinii` lines and grows with its text up to `maxLinii`.
QPlainTextEdit *campCrescator(const QString &indiciu, int minLinii, int maxLinii, QWidget *parent)
{
    auto *camp = new QPlainTextEdit(parent);
    camp->setPlaceholderText(indiciu);
    camp->setTabChangesFocus(true);
    const auto potriveste = [camp, minLinii, maxLinii] {
        const int cerute = static_cast<int>(camp->document()->size().height());
        const int linii = std::clamp(cerute, minLinii, maxLinii);
        const int inaltime = camp->fontMetrics().lineSpacing() * linii
            + static_cast<int>(2 * camp->document()->documentMargin()) + 2 * camp->frameWidth() + 18;
        camp->setFixedHeight(inaltime);
        camp->setVerticalScrollBarPolicy(cerute > maxLinii ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    };
    QObject::connect(camp->document(), &QTextDocument::contentsChanged, camp, potriveste);
    potriveste();
    return camp;
}

} // namespace

DocumentElevDialog::DocumentElevDialog(const Aspect &aspect, const QString &numeElev, QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(aspect.titlu);
    setMaximumWidth(520);
    resize(520, 480);
    auto *radacina = new QVBoxLayout(this);

    auto *antet = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(aspect.pictograma, aspect.culoare, 26));
    antet->addWidget(icon);
    auto *titlu = new QLabel(aspect.titlu, this);
    titlu->setStyleSheet(u"font-size:15pt;font-weight:bold;"_s);
    antet->addWidget(titlu, 1);
    radacina->addLayout(antet);

    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(zona);
    m_continut = new QVBoxLayout(interior);
    m_continut->setContentsMargins(0, 0, 4, 0);
    zona->setWidget(interior);
    radacina->addWidget(zona, 1);

    auto *pentru = kit::textSecundar(u"Pentru: "_s + numeElev, interior, u"font-size:12pt;"_s);
    pentru->setObjectName(u"pentru"_s);
    kit::ton(pentru, kit::Ton::normal);
    pentru->setStyleSheet(u"font-size:12pt;"_s);
    m_continut->addWidget(pentru);
    m_continut->addSpacing(8);

    auto *rand = new QHBoxLayout;
    rand->setSpacing(12);
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(lab(u"Nr. înregistrare (opțional)"_s, interior));
    m_nr = new QLineEdit(interior);
    m_nr->setObjectName(u"nrInregistrare"_s);
    m_nr->setPlaceholderText(aspect.exempluNr);
    m_nr->setMinimumHeight(34);
    m_nr->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_nr));
    stanga->addWidget(m_nr);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(lab(u"Data (× pentru gol)"_s, interior));
    m_data = new kit::SelectorData(LimiteData(QDate(2000, 1, 1), ceas::azi().addDays(365)), ceas::azi(),
                                   {true, u"gol"_s, u"Șterge data"_s}, interior);
    m_data->setObjectName(u"dataDocument"_s);
    dreapta->addWidget(m_data);
    rand->addLayout(stanga, 1);
    rand->addLayout(dreapta, 1);
    m_continut->addLayout(rand);
    m_continut->addSpacing(12);
}

QLabel *DocumentElevDialog::lab(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    kit::ton(label, kit::Ton::normal);
    label->setStyleSheet(u"font-size:11pt;font-weight:600;margin-bottom:4px;"_s);
    return label;
}

std::optional<qint64> DocumentElevDialog::nr() const
{
    return secretariat_documente::nrInregistrare(m_nr->text());
}

void DocumentElevDialog::adaugaActiuni(const QColor &culoare, const std::function<void()> &laGenerare)
{
    m_continut->addStretch();
    QDialogButtonBox *actiuni = kit::subsolDialog(this, static_cast<QVBoxLayout *>(layout()));
    QPushButton *renunta = kit::butonSubsol(actiuni, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *genereaza = kit::butonSubsol(actiuni, u"Generează PDF"_s, QDialogButtonBox::AcceptRole, u"genereaza"_s);
    genereaza->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18));
    genereaza->setDefault(true);
    kit::butonInCuloare(genereaza, QColor(culoare));
    connect(genereaza, &QPushButton::clicked, this, [this, laGenerare] {
        if (kit::opresteLaGreseala(this))
            return;
        laGenerare();
        accept();
    });
    // What was typed for the document is asked about before Esc or the close box drop it; the
    // question offers no save (this dialog saves nothing, it makes a document).
    kit::GardaModificari::dupaCampuri(this);
}

AdeverintaDialog::AdeverintaDialog(const QString &numeElev, QWidget *parent)
    : DocumentElevDialog({u"Adeverință elev"_s, u"description"_s, kAlbastruDocumente, u"ex. 2841"_s}, numeElev, parent)
{
    setObjectName(u"adeverintaDialog"_s);
    QWidget *interior = campNr()->parentWidget();
    QVBoxLayout *c = continut();
    c->addWidget(lab(u"Unde îi servește (opțional — gol = subliniat în PDF)"_s, interior));
    m_scop = campCrescator(u"ex. la Casa de Cultură pentru participare la concurs"_s, 1, 6, interior);
    m_scop->setObjectName(u"scop"_s);
    c->addWidget(m_scop);
    c->addSpacing(12);

    // The box at the start of the line; its title wraps beside it, and a click on the title
    // toggles it too.
    auto *randBifa = new kit::CardClic(interior);
    auto *bifaLayout = new QHBoxLayout(randBifa);
    bifaLayout->setContentsMargins(0, 0, 0, 0);
    m_frecventa = new QCheckBox(randBifa);
    m_frecventa->setObjectName(u"frecventa"_s);
    m_frecventa->setChecked(true);
    bifaLayout->addWidget(m_frecventa, 0, Qt::AlignTop);
    auto *textBifa = new QVBoxLayout;
    auto *titluBifa = kit::textSecundar(u"Include propoziția „Menționăm că elevul/a frecventează cursurile…\""_s,
                                        randBifa, u"font-size:12pt;"_s);
    titluBifa->setStyleSheet(u"font-size:12pt;font-weight:600;"_s);
    textBifa->addWidget(titluBifa);
    m_explicatieBifa = kit::textSecundar(QString(), randBifa, u"font-size:11pt;"_s);
    m_explicatieBifa->setObjectName(u"explicatieBifa"_s);
    textBifa->addWidget(m_explicatieBifa);
    bifaLayout->addLayout(textBifa, 1);
    randBifa->onClick = [this] { m_frecventa->toggle(); };
    c->addWidget(randBifa);

    m_blocFrecventa = new QWidget(interior);
    auto *bloc = new QVBoxLayout(m_blocFrecventa);
    bloc->setContentsMargins(0, 8, 0, 0);
    bloc->addWidget(lab(u"Partea variabilă (după „...frecventează cursurile\")"_s, m_blocFrecventa));
    m_textFrecventa = campCrescator(u"Implicit: „fără întrerupere și nu repetă anul școlar\""_s, 1, 2, m_blocFrecventa);
    m_textFrecventa->setObjectName(u"textFrecventa"_s);
    m_textFrecventa->setPlainText(u"fără întrerupere şi nu repetă anul şcolar"_s);
    bloc->addWidget(m_textFrecventa);
    auto *explicatie = kit::textSecundar(u"Gol → apare underscore în PDF (se completează cu pixul). Prefixul „Menționăm "
                                         u"că elevul/a frecventează cursurile \" rămâne mereu."_s,
                                         m_blocFrecventa, u"font-size:10pt;"_s);
    bloc->addWidget(explicatie);
    c->addWidget(m_blocFrecventa);

    const auto arataBifa = [this](bool bifat) {
        m_explicatieBifa->setText(bifat ? u"Bifat: propoziția apare în PDF (cu textul de mai jos sau cu underscore "
                                          u"dacă e gol)."_s
                                        : u"Debifat: propoziția NU apare deloc în PDF."_s);
        // Hidden, the field keeps its text for when the box goes back on.
        m_blocFrecventa->setVisible(bifat);
    };
    connect(m_frecventa, &QCheckBox::toggled, this, arataBifa);
    arataBifa(true);

    adaugaActiuni(kAlbastruDocumente, [this] { Q_EMIT generat(inputs()); });
}

AdeverintaInputs AdeverintaDialog::inputs() const
{
    return {nr(), campData()->data(), m_scop->toPlainText(), m_textFrecventa->toPlainText(), m_frecventa->isChecked()};
}

SituatieDialog::SituatieDialog(const QString &numeElev, QWidget *parent)
    : DocumentElevDialog({u"Situație școlară"_s, u"school"_s, kVerdeDocumente, u"ex. 2622"_s}, numeElev, parent)
{
    setObjectName(u"situatieDialog"_s);
    QWidget *interior = campNr()->parentWidget();
    continut()->addWidget(lab(u"Mențiuni (opțional — ex: transferat la …, repetă, etc.)"_s, interior));
    m_mentiuni = campCrescator(u"Lasă gol dacă nu ai mențiuni"_s, 3, 10, interior);
    m_mentiuni->setObjectName(u"mentiuni"_s);
    continut()->addWidget(m_mentiuni);
    adaugaActiuni(kVerdeDocumente, [this] { Q_EMIT generat(inputs()); });
}

SituatieInputs SituatieDialog::inputs() const
{
    return {nr(), campData()->data(), m_mentiuni->toPlainText()};
}
